#include "tools/shot_correction/ShotCorrectionTools.h"

namespace vl {

using Params = gk_params_t;

// clang-format off
const Tool<Params> kGunkRemovalTool{"gunkRemoval", {
    {"gk_strength", &Params::strength},
    {"gk_target_hue", &Params::target_hue},
    {"gk_left_falloff", &Params::left_falloff},
    {"gk_right_falloff", &Params::right_falloff},
    {"gk_hue_rotation", &Params::hue_rotation},
    {"gk_blend", &Params::blend},
    {"gk_enable", &Params::enable},
}};
// clang-format on

}  // namespace vl

#include "tools/film_look/FilmLookTools.h"

namespace vl {

using Params = cc_params_t;

// clang-format off
const Tool<Params> kColorCompressorTool{"colorCompressor", {
    {"cc_target_hue", &Params::target_hue},
    {"cc_target_sat", &Params::target_sat},
    {"cc_compress_near", &Params::compress_near},
    {"cc_compress_far", &Params::compress_far},
    {"cc_near_color_cutoff", &Params::near_color_cutoff},
    {"cc_skin_hue_rotate_deg", &Params::skin_hue_rotate_deg},
    {"cc_distance_balance", &Params::distance_balance},
    {"cc_blend", &Params::blend},
    {"cc_enable", &Params::enable},
}};
// clang-format on

}  // namespace vl

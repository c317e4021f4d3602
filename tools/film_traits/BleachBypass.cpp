#include "tools/film_traits/FilmTraitsTools.h"

namespace vl {

using Params = bb_params_t;

// clang-format off
const Tool<Params> kBleachBypassTool{"bleachBypass", {
    {"bb_bleach_gamma", &Params::bleach_gamma},
    {"bb_bleach_bypass_blend", &Params::bleach_bypass_blend},
    {"bb_enable", &Params::enable},
}};
// clang-format on

}  // namespace vl

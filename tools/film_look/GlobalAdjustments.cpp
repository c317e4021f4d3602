#include "tools/film_look/FilmLookTools.h"

namespace vl {

using Params = ga_params_t;

// clang-format off
const Tool<Params> kGlobalAdjustmentsTool{"global_adjustments", {
    {"ga_global_exp", &Params::global_exp},
    {"ga_global_temp", &Params::global_temp},
    {"ga_global_tint", &Params::global_tint},
    {"ga_global_sat", &Params::global_sat},
    {"ga_global_hue", &Params::global_hue},
    {"ga_blend", &Params::blend},
    {"ga_enable", &Params::enable},
}};
// clang-format on

}  // namespace vl

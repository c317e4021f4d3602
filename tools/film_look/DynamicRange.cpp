#include "tools/film_look/FilmLookTools.h"

namespace vl {

using Params = dr_params_t;

// clang-format off
const Tool<Params> kDynamicRangeTool{"dynamicRange", {
    {"dr_shadow_stops", &Params::shadow_stops},
    {"dr_highlight_stops", &Params::highlight_stops},
    {"dr_radius", &Params::radius},
    {"dr_shadow_cutoff", &Params::shadow_cutoff},
    {"dr_highlight_cutoff", &Params::highlight_cutoff},
    {"dr_mask_feathering_stops", &Params::mask_feathering_stops},
    {"dr_blend", &Params::blend},
    {"dr_enable", &Params::enable},
}};
// clang-format on

}  // namespace vl

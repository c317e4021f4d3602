/*
 * Ties the dynamic range options to the fields of dr_params_t and derives from the same parameters
 * the blur that goes with the tool.
 */
#include "tools/Blurs.h"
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

blur_params_t dr_params_to_blur_params(const dr_params_t& params, float activeAspectRatio, int width, int height) {
    // The radius slider is scaled by 0.15, so a setting of 2 reaches toolBlur as 0.3. Only
    // CHANNEL_RG is requested, and the enable switch is passed on too.
    return toolBlur(0.15f * params.radius, CHANNEL_RG, activeAspectRatio, width, height, params.enable);
}

}  // namespace vl

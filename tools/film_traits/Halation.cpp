/*
 * Binds the halation parameters to ha_params_t and parses the preset name.
 */
#include "tools/Options.h"
#include "tools/film_traits/FilmTraitsTools.h"

namespace vl {

using Params = ha_params_t;

// clang-format off
const Tool<Params> kHalationTool{"halation", {
    {"ha_intensity", &Params::intensity},
    {"ha_hue", &Params::hue},
    {"ha_sat", &Params::sat},
    {"ha_blur_amt", &Params::blur_amt},
    {"ha_preset", &Params::preset, str_to_halation_preset},
    {"ha_enable", &Params::enable},
}};
// clang-format on

halation_preset_e str_to_halation_preset(const std::string& identifier) {
    // The preset sets only the width of the glow, through the gauge that divides the blur radius;
    // tint and gain come from hue, saturation and intensity.
    return findEnumerator<halation_preset_e>(
        identifier, {NAMED(HA_PRESET_IMAX), NAMED(HA_PRESET_35MM), NAMED(HA_PRESET_S35), NAMED(HA_PRESET_S16)});
}

}  // namespace vl

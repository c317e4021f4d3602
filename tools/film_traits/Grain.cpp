/*
 * Binds the grain parameters to gr_params_t and parses the two that are choices. There is no table
 * of preset values here: the preset goes into the struct, and its film gauge is looked up from
 * there.
 */
#include "tools/Options.h"
#include "tools/film_traits/FilmTraitsTools.h"

namespace vl {

using Params = gr_params_t;

// clang-format off
const Tool<Params> kGrainTool{"grain", {
    {"gr_preset", &Params::preset, str_to_grain_preset},
    {"gr_strength", &Params::strength},
    {"gr_saturation", &Params::saturation},
    {"gr_mode", &Params::mode, str_to_grain_mode},
    {"gr_blue_strength", &Params::blue_strength},
    {"gr_blur", &Params::blur},
    {"gr_blend", &Params::blend},
    {"gr_enable", &Params::enable},
}};
// clang-format on

grain_preset_e str_to_grain_preset(const std::string& identifier) {
    // The gauge divides both the noise's sigma and the blur radius, so a smaller gauge gives
    // stronger, softer grain.
    return findEnumerator<grain_preset_e>(identifier, {NAMED(GRAIN_PRESET_IMAX), NAMED(GRAIN_PRESET_35MM),
                                                       NAMED(GRAIN_PRESET_S35), NAMED(GRAIN_PRESET_S16)});
}

grain_mode_e str_to_grain_mode(const std::string& identifier) {
    // Mono makes one draw for all three channels and ignores the saturation, though blue_strength
    // still alters its seed.
    return findEnumerator<grain_mode_e>(identifier, {NAMED(GRAIN_MODE_MONO), NAMED(GRAIN_MODE_COLOR)});
}

}  // namespace vl

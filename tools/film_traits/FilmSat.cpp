/*
 * Binds the film saturation parameters to fs_params_t and lists the values that each preset stands
 * for. Unlike the other entries, fs_preset names no struct field, so the kernel sees a preset only
 * through the numbers.
 */
#include "tools/Options.h"
#include "tools/film_traits/FilmTraitsTools.h"

namespace vl {

using Params = fs_params_t;

// clang-format off
const Tool<Params> kFilmSatTool{"filmSat", {
    {"fs_preset", str_to_film_sat_preset},
    {"fs_shadow_max_sat_output", &Params::shadow_max_sat_output},
    {"fs_midtone_mid_sat_output", &Params::midtone_mid_sat_output},
    {"fs_highlight_max_sat_output", &Params::highlight_max_sat_output},
    {"fs_saturation_cap", &Params::saturation_cap},
    {"fs_shadow_position", &Params::shadow_position},
    {"fs_highlight_position", &Params::highlight_position},
    {"fs_mid_sat_x", &Params::mid_sat_x},
    {"fs_blend", &Params::blend},
    {"fs_enable", &Params::enable},
}};

// Each row follows the order of the names above it. At 1.0 shadows and highlights keep their
// saturation, and a cap of exactly 1.0 makes the kernel skip its limiter.
const PresetTable<film_sat_preset_e> kFilmSatPresets{
    {"fs_shadow_max_sat_output", "fs_midtone_mid_sat_output", "fs_highlight_max_sat_output", "fs_saturation_cap"},
    {
        {FILM_SAT_PRESET_NEUTRAL,     {1.0, 1.0,  1.0, 1.0}},
        {FILM_SAT_PRESET_DEFAULT_POP, {1.0, 1.15, 1.0, 1.0}},
    }};
// clang-format on

film_sat_preset_e str_to_film_sat_preset(const std::string& identifier) {
    return findEnumerator<film_sat_preset_e>(identifier,
                                             {NAMED(FILM_SAT_PRESET_NEUTRAL), NAMED(FILM_SAT_PRESET_DEFAULT_POP)});
}

}  // namespace vl

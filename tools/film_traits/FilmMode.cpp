/*
 * Ties the film mode parameters to fields of fm_params_t and turns preset names into enumerators.
 * The preset is itself stored in the struct, because the kernel switches on it.
 */
#include "tools/Options.h"
#include "tools/film_traits/FilmTraitsTools.h"

namespace vl {

using Params = fm_params_t;

// clang-format off
const Tool<Params> kFilmModeTool{"filmMode", {
    {"fm_preset", &Params::preset, str_to_film_mode_preset},
    {"fm_blend", &Params::blend},
    {"fm_enable", &Params::enable},
}};

// Only the two-strip case reads the blend: at 0.3, blue 0.2 and green 0.6 give blue 0.7 · 0.2 +
// 0.3 · 0.6 = 0.32.
const PresetTable<film_mode_preset_e> kFilmModePresets{
    {"fm_blend"},
    {
        {FM_PRESET_NONE,                           {1.0}},
        {FM_PRESET_BLACK_AND_WHITE,                {1.0}},
        {FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC, {1.0}},
        {FM_PRESET_TWO_STRIP,                      {0.3}},
    }};
// clang-format on

film_mode_preset_e str_to_film_mode_preset(const std::string& identifier) {
    return findEnumerator<film_mode_preset_e>(
        identifier, {NAMED(FM_PRESET_NONE), NAMED(FM_PRESET_BLACK_AND_WHITE),
                     NAMED(FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC), NAMED(FM_PRESET_TWO_STRIP)});
}

}  // namespace vl

/*
 * Ties the option names of the tone curves to the fields of cu_params_t and holds ready-made
 * settings for them. The tool table pairs each name with a field, except cu_preset, whose text
 * goes through str_to_curves_preset to become an enumerator. The preset table is keyed by that
 * enumerator and refers to options by the same strings as the tool table, so a renamed option has
 * to change in both. The numbers are slider values, which make_log_curve_params later turns into
 * knots in code values.
 */
#include "tools/Options.h"
#include "tools/film_look/FilmLookTools.h"

namespace vl {

using Params = cu_params_t;

// clang-format off
const Tool<Params> kCurvesTool{"curves", {
    {"cu_preset", str_to_curves_preset},
    {"cu_lum_blacks", &Params::lum_blacks},
    {"cu_lum_undertones", &Params::lum_undertones},
    {"cu_lum_highlights", &Params::lum_highlights},
    {"cu_lum_whites", &Params::lum_whites},
    {"cu_lum_gamma", &Params::lum_gamma},
    {"cu_red_gamma", &Params::red_gamma},
    {"cu_green_gamma", &Params::green_gamma},
    {"cu_blue_gamma", &Params::blue_gamma},
    {"cu_red_blacks", &Params::red_blacks},
    {"cu_green_blacks", &Params::green_blacks},
    {"cu_blue_blacks", &Params::blue_blacks},
    {"cu_red_undertones", &Params::red_undertones},
    {"cu_green_undertones", &Params::green_undertones},
    {"cu_blue_undertones", &Params::blue_undertones},
    {"cu_red_highlights", &Params::red_highlights},
    {"cu_green_highlights", &Params::green_highlights},
    {"cu_blue_highlights", &Params::blue_highlights},
    {"cu_red_whites", &Params::red_whites},
    {"cu_green_whites", &Params::green_whites},
    {"cu_blue_whites", &Params::blue_whites},
    {"cu_undertones_center", &Params::undertones_center},
    {"cu_highlights_center", &Params::highlights_center},
    {"cu_white_point", &Params::white_point},
    {"cu_blend", &Params::blend},
    {"cu_draw_charts", &Params::draw_charts, {.readBack = false}},
    {"cu_enable", &Params::enable},
}};

// Values belong to names by position alone: each row holds 23 numbers in the order of the list
// above them, so a name added, removed or moved shifts the meaning in every row. The blend, the
// charts and the enable switch are not listed, so no row carries a value for them. Channel values
// add to the luminance ones: PRESET_2383 has gamma 0.65 and red 0.1, which gives red an exponent
// of 1 + 0.75 = 1.75. A white point of 10000 nits is 100 in linear light, about 9.1 stops above
// mid grey, so limit_base_params leaves it in place.
const PresetTable<curves_preset_e> kCurvesPresets{
    {"cu_lum_blacks", "cu_lum_undertones", "cu_lum_highlights", "cu_lum_whites", "cu_lum_gamma",
     "cu_red_gamma", "cu_green_gamma", "cu_blue_gamma",
     "cu_red_blacks", "cu_green_blacks", "cu_blue_blacks",
     "cu_red_undertones", "cu_green_undertones", "cu_blue_undertones",
     "cu_red_highlights", "cu_green_highlights", "cu_blue_highlights",
     "cu_red_whites", "cu_green_whites", "cu_blue_whites",
     "cu_undertones_center", "cu_highlights_center", "cu_white_point"},
    {
        {PRESET_NEUTRAL,     {0,     0,      0,      0,     0,
                              0,     0,     0,      0,     0,     0,     0,      0,     0,
                              0,      0,      0,      0,    0,     0,     -3.5, 3.5, 10000}},
        {PRESET_2383,        {0.919, 0.24,   -0.5,   -2.72, 0.65,
                              0.1,   -0.09, -0.05,  -0.1,  0.004, 0.016, 0,      -0.16, 0,
                              -0.06,  0.16,   -0.16,  0.71, -0.11, -0.8,  -3.5, 3.5, 10000}},
        {PRESET_2383_SOFT,   {0.919, 0.24,   -0.75,  -2.72, 0.65,
                              0.1,   -0.09, -0.05,  -0.1,  0.004, 0.016, 0,      -0.16, 0,
                              -0.06,  0.16,   -0.16,  0.71, -0.11, -0.8,  -3.5, 3.5, 10000}},
        {PRESET_2383_SOFTER, {0.919, 0.24,   -0.75,  -5.0,  0.65,
                              0.1,   -0.09, -0.05,  -0.1,  0.004, 0.016, 0,      -0.16, 0,
                              -0.06,  0.16,   -0.16,  0.71, -0.11, -0.8,  -3.5, 3.5, 10000}},
        {PRESET_3513,        {0.77,  -0.28,  -0.15,  -2.44, 0.37,
                              0,     0.02,  -0.11,  0,     0,     0,     -0.3,   0.28,  0.11,
                              -0.04,  0,      0.2,    0.73, -0.3,  -1.09, -3.5, 3.5, 10000}},
        {PRESET_3513_SOFT,   {0.77,  -0.28,  -0.4,   -2.44, 0.37,
                              0,     0.02,  -0.11,  0,     0,     0,     -0.3,   0.28,  0.11,
                              -0.04,  0,      0.2,    0.73, -0.3,  -1.09, -3.5, 3.5, 10000}},
        {PRESET_3513_SOFTER, {0.77,  -0.28,  -0.4,   -5.0,  0.37,
                              0,     0.02,  -0.11,  0,     0,     0,     -0.3,   0.28,  0.11,
                              -0.04,  0,      0.2,    0.73, -0.3,  -1.09, -3.5, 3.5, 10000}},
        {PRESET_5207,        {0.75,  -0.37,  -0.292, -2.96, 0.416,
                              0.04,  0,     0,      0,     0.01,  0.08,  0.069,  0,     0,
                              -0.17,  0,      -0.25,  -0.2, 0.007, -0.65, -3.5, 3.5, 10000}},
        {PRESET_5217,        {0.77,  -0.218, -0.407, -3.15, 0.393,
                              0.019, 0.032, -0.018, -0.01, 0.02,  0.1,   -0.029, 0.075, -0.054,
                              -0.126, -0.039, -0.044, 0.11, -0.1,  -0.66, -3.5, 3.5, 10000}},
        {PRESET_5219,        {0.71,  0,      -0.47,  -2.62, 0.43,
                              0.022, 0.02,  0.02,   0.03,  0.05,  0.13,  -0.038, 0,     -0.092,
                              -0.06,  0.05,   -0.19,  0.19, -0.19, -0.94, -3.5, 3.5, 10000}},
    }};
// clang-format on

curves_preset_e str_to_curves_preset(const std::string& identifier) {
    // The identifier is matched against the enumerators listed here, the same ten that have rows
    // in kCurvesPresets. A new preset needs an entry in both places: without one here its text
    // finds no match, and without a row there it has no values. What an unknown identifier leads
    // to is decided by findEnumerator.
    return findEnumerator<curves_preset_e>(
        identifier, {NAMED(PRESET_NEUTRAL), NAMED(PRESET_2383), NAMED(PRESET_2383_SOFT), NAMED(PRESET_2383_SOFTER),
                     NAMED(PRESET_3513), NAMED(PRESET_3513_SOFT), NAMED(PRESET_3513_SOFTER), NAMED(PRESET_5207),
                     NAMED(PRESET_5217), NAMED(PRESET_5219)});
}

}  // namespace vl

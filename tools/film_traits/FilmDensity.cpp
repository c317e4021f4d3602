/*
 * Binds the film density controls to their fields in fd_params_t, with the hue positions converted
 * from the menu's string by str_to_hue_positions. The table sets no ranges: film_density_setup
 * limits the densities, the smoothnesses and the saturation cap before they are used. The two
 * chart switches are the only entries that turn reading back off.
 */
#include "tools/Options.h"
#include "tools/film_traits/FilmTraitsTools.h"

namespace vl {

using Params = fd_params_t;

// clang-format off
const Tool<Params> kFilmDensityTool{"filmDensity", {
    {"fd_global_density", &Params::global_density},
    {"fd_global_smoothness", &Params::global_smoothness},
    {"fd_red_density", &Params::red_density},
    {"fd_red_smoothness", &Params::red_smoothness},
    {"fd_yellow_density", &Params::yellow_density},
    {"fd_yellow_smoothness", &Params::yellow_smoothness},
    {"fd_green_density", &Params::green_density},
    {"fd_green_smoothness", &Params::green_smoothness},
    {"fd_cyan_density", &Params::cyan_density},
    {"fd_cyan_smoothness", &Params::cyan_smoothness},
    {"fd_blue_density", &Params::blue_density},
    {"fd_blue_smoothness", &Params::blue_smoothness},
    {"fd_magenta_density", &Params::magenta_density},
    {"fd_magenta_smoothness", &Params::magenta_smoothness},
    {"fd_saturation_cap", &Params::saturation_cap},
    {"fd_saturation_boost", &Params::saturation_boost},
    {"fd_draw_density_chart", &Params::draw_density_chart, {.readBack = false}},
    {"fd_draw_smoothness_chart", &Params::draw_smoothness_chart, {.readBack = false}},
    {"fd_hue_positions", &Params::hue_positions, str_to_hue_positions},
    {"fd_blend", &Params::blend},
    {"fd_enable", &Params::enable},
}};
// clang-format on

fd_hue_positions_e str_to_hue_positions(const std::string& identifier) {
    // The result decides which anchor hues get_hues takes: COLORCHECKER_RGBCMY gives hues that
    // depend on the working space, and any other value the uniform ones.
    return findEnumerator<fd_hue_positions_e>(identifier, {NAMED(COLORCHECKER_RGBCMY), NAMED(UNIFORM_RGBCMY)});
}

}  // namespace vl

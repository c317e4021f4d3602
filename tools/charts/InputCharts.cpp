/*
 * Ties the chart parameters to the fields of ic_params_t, from which they are read at render time
 * and through which the JSON section is written and checked.
 */
#include "tools/Options.h"
#include "tools/charts/ChartTools.h"

namespace vl {

using Params = ic_params_t;

// clang-format off
const Tool<Params> kInputChartsTool{"inputCharts", {
    {"ic_draw_colorchecker", &Params::draw_colorchecker},
    {"ic_skin_chart", &Params::skin_chart},
    {"ic_mid_gray_patch", &Params::mid_gray_patch},
    {"ic_exposure_ramp", &Params::exposure_ramp},
    {"ic_num_exposure_steps", &Params::num_exposure_steps},
    {"ic_smoothness_chart", &Params::smoothness_chart},
    {"ic_smoothness_chart_hue", &Params::smoothness_chart_hue},
    {"ic_gray_ramp", &Params::gray_ramp},
    {"ic_hald_image", &Params::hald_image},
    {"ic_chart_size", &Params::chart_size, str_to_chart_size},
    {"ic_enable", &Params::enable},
}};
// clang-format on

chart_size_e str_to_chart_size(const std::string& identifier) {
    // NAMED makes the enumerator's spelling the option identifier: "CHART_SIZE_ROWS" is found,
    // "chart_size_rows" throws. Renaming an enumerator therefore makes sections stored under the
    // old name fail.
    return findEnumerator<chart_size_e>(identifier, {NAMED(CHART_SIZE_ROWS), NAMED(CHART_SIZE_FULLSCREEN)});
}

}  // namespace vl

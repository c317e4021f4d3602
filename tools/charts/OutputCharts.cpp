/*
 * Binds the names of the overlay options to fields of oc_params_t. The overlay type alone needs a
 * parser, which looks its text up in a list of enumerators, so a new type has to join that list
 * too.
 */
#include "tools/Options.h"
#include "tools/charts/ChartTools.h"

namespace vl {

using Params = oc_params_t;

// clang-format off
const Tool<Params> kOutputChartsTool{"outputCharts", {
    {"oc_false_color_type", &Params::false_color_type, str_to_false_color_type},
    {"oc_hide_legends", &Params::hide_legends},
    {"oc_blend", &Params::blend},
    {"oc_enable", &Params::enable},
}};
// clang-format on

false_color_type_e str_to_false_color_type(const std::string& identifier) {
    return findEnumerator<false_color_type_e>(
        identifier,
        {NAMED(FALSE_COLOR_NONE), NAMED(FALSE_COLOR_SKIN_HUE_INDICATOR), NAMED(FALSE_COLOR_NEGATIVES_INDICATOR),
         NAMED(FALSE_COLOR_EXPOSURE), NAMED(FALSE_COLOR_SAT), NAMED(FALSE_COLOR_HIGHLIGHT_NEUTRALS)});
}

}  // namespace vl

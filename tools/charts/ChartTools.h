// The host side of the Look Checker tools.
#pragma once

#include "tools/Tool.h"

namespace vl {

extern const Tool<ic_params_t> kInputChartsTool;
chart_size_e str_to_chart_size(const std::string& identifier);

extern const Tool<oc_params_t> kOutputChartsTool;
false_color_type_e str_to_false_color_type(const std::string& identifier);

}  // namespace vl

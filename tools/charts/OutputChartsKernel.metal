#include "OutputChartsTransform.h"

__COLOR_TOOL_KERNEL__(outputChartsKernel, output_charts_transform, oc_params_t)

#include "InputChartsTransform.h"

__COLOR_TOOL_KERNEL__(inputChartsKernel, input_charts_transform, ic_params_t)

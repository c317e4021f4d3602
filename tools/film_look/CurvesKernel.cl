#include "CurvesTransform.h"

__COLOR_TOOL_KERNEL__(curvesKernel, curves_transform, cu_params_t)

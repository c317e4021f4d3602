#include "CurvesTransform.h"

__COLOR_TOOL_KERNEL_WITH_SETUP__(curvesKernel, curves_setup, curves_pixel, cu_params_t, curves_frame_t)

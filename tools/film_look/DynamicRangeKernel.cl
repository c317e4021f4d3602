#include "DynamicRangeTransform.h"

// p_Input2 holds the blurred masks: shadows in red, highlights in green.
__TWO_INPUT_TOOL_KERNEL__(dynamicRangeKernel, dynamic_range_transform, dr_params_t, second.x, second.y)

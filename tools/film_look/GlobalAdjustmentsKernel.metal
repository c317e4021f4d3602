#include "GlobalAdjustmentsTransform.h"

__COLOR_TOOL_KERNEL__(globalAdjustmentsKernel, global_adjustments_transform, ga_params_t)

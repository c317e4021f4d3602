#include "BleachBypassTransform.h"

__COLOR_TOOL_KERNEL__(bleachBypassKernel, bleach_bypass_transform, bb_params_t)

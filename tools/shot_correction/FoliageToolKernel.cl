#include "FoliageToolTransform.h"

__COLOR_TOOL_KERNEL__(foliageToolKernel, foliage_tool_transform, fo_params_t)

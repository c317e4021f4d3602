#include "SkinToolTransform.h"

__COLOR_TOOL_KERNEL__(skinToolKernel, skin_tool_transform, st_params_t)

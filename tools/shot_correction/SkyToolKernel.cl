#include "SkyToolTransform.h"

__COLOR_TOOL_KERNEL__(skyToolKernel, sky_tool_transform, sk_params_t)

#include "SkinToolTransform.h"

__COLOR_TOOL_KERNEL_WITH_SETUP__(skinToolKernel, skin_tool_setup, skin_tool_pixel, st_params_t, skin_tool_frame_t)

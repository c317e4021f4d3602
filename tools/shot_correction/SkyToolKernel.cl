#include "SkyToolTransform.h"

__COLOR_TOOL_KERNEL_WITH_SETUP__(skyToolKernel, sky_tool_setup, sky_tool_pixel, sk_params_t, sector_frame_t)

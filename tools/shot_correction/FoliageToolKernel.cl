#include "FoliageToolTransform.h"

__COLOR_TOOL_KERNEL_WITH_SETUP__(foliageToolKernel, foliage_tool_setup, foliage_tool_pixel, fo_params_t, sector_frame_t)

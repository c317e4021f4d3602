#include "GunkRemovalTransform.h"

__COLOR_TOOL_KERNEL_WITH_SETUP__(gunkRemovalKernel, gunk_removal_setup, gunk_removal_pixel, gk_params_t, hue_window_t)

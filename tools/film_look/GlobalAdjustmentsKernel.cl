#include "GlobalAdjustmentsTransform.h"

__COLOR_TOOL_KERNEL_WITH_SETUP__(globalAdjustmentsKernel, global_adjustments_setup, global_adjustments_pixel,
                                 ga_params_t, global_adjustments_frame_t)

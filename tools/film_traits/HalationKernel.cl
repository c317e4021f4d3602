#include "HalationTransform.h"

__TWO_INPUT_TOOL_KERNEL_WITH_SETUP__(halationKernel, halation_frame, halation_pixel, ha_params_t, halation_frame_t,
                                     second.xyz)

#include "HalationTransform.h"

__TWO_INPUT_TOOL_KERNEL__(halationKernel, halation_transform, ha_params_t, second.xyz)

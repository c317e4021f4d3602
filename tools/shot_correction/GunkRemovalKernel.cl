#include "GunkRemovalTransform.h"

__COLOR_TOOL_KERNEL__(gunkRemovalKernel, gunk_removal_transform, gk_params_t)

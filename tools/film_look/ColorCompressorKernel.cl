#include "ColorCompressorTransform.h"

__COLOR_TOOL_KERNEL__(colorCompressorKernel, color_compressor_transform, cc_params_t)

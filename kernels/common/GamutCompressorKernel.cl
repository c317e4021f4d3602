#include "GamutCompressorTransform.h"

__COLOR_TOOL_KERNEL__(gamutCompressorKernel, gamut_compressor_transform, gc_params_t)

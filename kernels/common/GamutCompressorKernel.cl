#include "GamutCompressorTransform.h"

__COLOR_TOOL_KERNEL_WITH_LANES__(gamutCompressorKernel, gamut_compressor_transform, gamut_compressor_lanes,
                                 gc_params_t)

#include "ColorCompressorTransform.h"

__COLOR_TOOL_KERNEL_WITH_SETUP__(colorCompressorKernel, color_compressor_setup, color_compressor_pixel, cc_params_t,
                                 color_compressor_frame_t)

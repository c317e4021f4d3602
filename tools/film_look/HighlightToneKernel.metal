#include "HighlightToneTransform.h"

__COLOR_TOOL_KERNEL_WITH_SETUP__(highlightToneKernel, highlight_tone_setup, highlight_tone_pixel, ht_params_t,
                                 highlight_tone_frame_t)

#include "HighlightToneTransform.h"

__COLOR_TOOL_KERNEL_WITH_SETUP_AND_LANES__(highlightToneKernel, highlight_tone_setup, highlight_tone_pixel,
                                           highlight_tone_lanes, ht_params_t, highlight_tone_frame_t)

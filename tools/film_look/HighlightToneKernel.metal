#include "HighlightToneTransform.h"

__COLOR_TOOL_KERNEL__(highlightToneKernel, highlight_tone_transform, ht_params_t)

#include "FilmModeTransform.h"

__COLOR_TOOL_KERNEL__(filmModeKernel, film_mode_transform, fm_params_t)

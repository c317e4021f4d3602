#include "FilmSatTransform.h"

__COLOR_TOOL_KERNEL__(filmSatKernel, film_sat_transform, fs_params_t)

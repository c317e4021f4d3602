#include "FilmDensityTransform.h"

__COLOR_TOOL_KERNEL__(filmDensityKernel, film_density_transform, fd_params_t)

#include "FilmDensityTransform.h"

__COLOR_TOOL_KERNEL_WITH_SETUP__(filmDensityKernel, film_density_setup, film_density_pixel, fd_params_t,
                                 film_density_frame_t)

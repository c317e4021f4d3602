// The reference skin colour in the two polar colour models.
#ifndef DCTL_SKIN_INDICATOR_H
#define DCTL_SKIN_INDICATOR_H

#include "dctl_cylindrical.h"
#include "dctl_skin_chart.h"

__DEVICE__ float3 get_skin_vec_spherical(color_space_t color_space) {
    return rgb_to_spherical(get_median_skin_chart_patch(color_space));
}

__DEVICE__ float3 get_skin_vec_cylindrical(color_space_t color_space) {
    return rgb_to_cylindrical(get_median_skin_chart_patch(color_space));
}

#endif

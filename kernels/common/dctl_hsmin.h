// HSV built on the smallest channel instead of the largest: (hue, saturation, minimum). No change of saturation can
// lower the smallest channel.
#ifndef HSMIN_H
#define HSMIN_H

#include "dctl_hsv.h"

__DEVICE__ float3 rgb_to_hsmin(float3 rgb) {
    const float bottom = compute_norm(rgb, NORM_MODE_MIN);
    const float spread = compute_norm(rgb, NORM_MODE_MAX) - bottom;
    return make_float3(hexcone_hue(rgb, spread), bottom == -1.0f ? 0.0f : spread / (bottom + 1.0f), bottom);
}

__DEVICE__ float3 hsmin_to_rgb(float3 hsmin) { return hexcone_color(hsmin.x) * ((hsmin.z + 1.0f) * hsmin.y) + hsmin.z; }

#endif

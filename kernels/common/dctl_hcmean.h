// The (hue, chroma, mean) colour model: polar coordinates about the neutral axis. A primary has the chroma 1/3.
#ifndef DCTL_HCMEAN_H
#define DCTL_HCMEAN_H

#include "dctl_linalg.h"

// The hue alone, from -π to π: that of rgb_to_hcmean before its turn into [0, 2π).
__DEVICE__ float hcmean_hue(float3 rgb) {
    return arctan2f(0.86602540378f * (rgb.y - rgb.z), rgb.x - 0.5f * (rgb.y + rgb.z));
}

__DEVICE__ float3 rgb_to_hcmean(float3 rgb) {
    const float a = rgb.x - 0.5f * (rgb.y + rgb.z);
    const float b = 0.86602540378f * (rgb.y - rgb.z);
    return make_float3(mod(arctan2f(b, a), 2.0f * PI), _hypotf(a, b) / 3.0f, compute_norm(rgb, NORM_MODE_MEAN));
}

__DEVICE__ float3 hcmean_to_rgb(float3 hcm) {
    const float2 hue = cos_sin(mod(hcm.x, 2.0f * PI));
    const float a = hcm.y * hue.x;
    const float b = hcm.y * hue.y * 1.73205080757f;
    return hcm.z + make_float3(2.0f * a, b - a, -b - a);
}

#endif

// The cylindrical colour model: (hue, saturation, mean), the hue, chroma and mean model with the colour first divided
// by its mean. A primary has the saturation 1. Its "ab" form is (mean, a, b), with hue and saturation as a vector.
#ifndef DCTL_CYLINDRICAL_H
#define DCTL_CYLINDRICAL_H

#include "dctl_hcmean.h"

__DEVICE__ float3 rgb_to_cylindrical(float3 rgb) {
    const float mean = compute_norm(rgb, NORM_MODE_MEAN);
    if (mean == 0.0f) return splat3(0.0f);
    const float3 relative = rgb_to_hcmean(rgb / mean);
    return make_float3(relative.x, relative.y, mean);
}

// The hue alone, from -π to π, which is opposite the (hue, chroma, mean) one for a negative mean. A colour whose mean
// is 0 has the hue of its chroma, where rgb_to_cylindrical gives 0.
__DEVICE__ float cylindrical_hue(float3 rgb) {
    return hcmean_hue(compute_norm(rgb, NORM_MODE_MEAN) < 0.0f ? -rgb : rgb);
}

__DEVICE__ float3 cylindrical_to_rgb(float3 c) { return hcmean_to_rgb(make_float3(c.x, c.y * c.z, c.z)); }

__DEVICE__ float3 cylindrical_to_cylindrical_ab(float3 c) {
    const float2 hue = cos_sin(c.x);
    return make_float3(c.z, c.y * hue.x, c.y * hue.y);
}

__DEVICE__ float3 cylindrical_ab_to_cylindrical(float3 v) {
    return make_float3(mod(arctan2f(v.z, v.y), 2.0f * PI), _hypotf(v.y, v.z), v.x);
}

// The (a, b) of a colour are its hue and saturation as a vector, which the chroma over the mean gives without a turn
// through angles.
__DEVICE__ float3 rgb_to_cylindrical_ab(float3 rgb) {
    const float mean = compute_norm(rgb, NORM_MODE_MEAN);
    if (mean == 0.0f) return splat3(0.0f);
    const float3 relative = rgb / mean;
    return make_float3(mean, (relative.x - 0.5f * (relative.y + relative.z)) / 3.0f,
                       0.28867513459f * (relative.y - relative.z));
}

__DEVICE__ float3 cylindrical_ab_to_rgb(float3 v) {
    const float a = v.y * v.x, b = 1.73205080757f * v.z * v.x;
    return v.x + make_float3(2.0f * a, b - a, -b - a);
}

#endif

// The hexcone HSV colour model, with the hue in radians.
#ifndef DCTL_HSV_H
#define DCTL_HSV_H

#include "dctl_math.h"

// `spread` is the largest channel less the smallest.
__DEVICE__ float hexcone_hue(float3 rgb, float spread) {
    if (spread == 0.0f) return 0.0f;
    if (rgb.x >= rgb.y && rgb.x >= rgb.z) return mod((rgb.y - rgb.z) / spread + 6.0f, 6.0f) * (PI / 3.0f);
    if (rgb.y >= rgb.z) return ((rgb.z - rgb.x) / spread + 2.0f) * (PI / 3.0f);
    return ((rgb.x - rgb.y) / spread + 4.0f) * (PI / 3.0f);
}

// The colour of a hue whose smallest channel is 0 and whose largest is 1.
__DEVICE__ float3 hexcone_color(float hue) {
    const float sector = mod(hue, 2.0f * PI) * (3.0f / PI);
    const float3 ramps =
        make_float3(_fabs(sector - 3.0f) - 1.0f, 2.0f - _fabs(sector - 2.0f), 2.0f - _fabs(sector - 4.0f));
    return _clampf(ramps, splat3(0.0f), splat3(1.0f));
}

__DEVICE__ float3 rgb_to_hsv(float3 rgb) {
    const float top = compute_norm(rgb, NORM_MODE_MAX);
    const float spread = top - compute_norm(rgb, NORM_MODE_MIN);
    return make_float3(hexcone_hue(rgb, spread), top == 0.0f ? 0.0f : spread / top, top);
}

__DEVICE__ float3 hsv_to_rgb(float3 hsv) {
    const float spread = hsv.z * hsv.y;
    return hexcone_color(hsv.x) * spread + (hsv.z - spread);
}

#endif

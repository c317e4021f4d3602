// The spherical colour model: (hue, saturation, value) are the azimuth and the polar angle of the RGB vector about the
// neutral axis, and its length. Red, green and blue have the hues 0, 2π/3 and 4π/3.
#ifndef SPHERICAL_H
#define SPHERICAL_H

#include "dctl_linalg.h"

// The rows of the rotation that turns the neutral axis into x, and red's side of it into y.
#define SPHERICAL_X make_float3(0.57735026919f, 0.57735026919f, 0.57735026919f)
#define SPHERICAL_Y make_float3(0.81649658093f, -0.40824829046f, -0.40824829046f)
#define SPHERICAL_Z make_float3(0.0f, 0.70710678119f, -0.70710678119f)

__DEVICE__ float3 rgb_to_spherical(float3 rgb) {
    // y and z are taken of the colour less its grey, which they ignore, so that a neutral gives exact zeros.
    const float3 tint = rgb - rgb.y;
    const float3 r =
        make_float3(dot_product(SPHERICAL_X, rgb), dot_product(SPHERICAL_Y, tint), dot_product(SPHERICAL_Z, tint));
    const float saturation = arctan2f(_hypotf(r.y, r.z), r.x);
    const float hue = _fabs(saturation - PI) < 1e-5f ? 0.0f : mod(arctan2f(r.z, r.y), 2.0f * PI);
    return make_float3(hue, saturation, norm_f3(r));
}

// The hue alone, at half the cost. Near a negative neutral it may differ from rgb_to_spherical, which gives those 0.
__DEVICE__ float spherical_hue(float3 rgb) {
    const float3 tint = rgb - rgb.y;
    return mod(arctan2f(dot_product(SPHERICAL_Z, tint), dot_product(SPHERICAL_Y, tint)), 2.0f * PI);
}

__DEVICE__ float3 spherical_to_rgb(float3 spherical) {
    const float2 hue = cos_sin(mod(spherical.x, 2.0f * PI)), saturation = cos_sin(spherical.y);
    const float3 across = hue.x * SPHERICAL_Y + hue.y * SPHERICAL_Z;
    return spherical.z * (saturation.x * SPHERICAL_X + saturation.y * across);
}

#endif

// Bleach bypass: a silver layer, the sum of the three channels with its own contrast, mixed into the colour image.
#ifndef BLEACH_BYPASS_TRANSFORM_H
#define BLEACH_BYPASS_TRANSFORM_H

#include "dctl_math.h"

__DEVICE__ float3 bleach_bypass(float3 x, float gamma, float amount) {
    const float silver = powff(x.x + x.y + x.z, gamma);
    return mixf3(x, splat3(silver), amount);
}

// Renormalised so that mid grey keeps its value.
__DEVICE__ float3 bleach_bypass_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                          bb_params_t params, color_space_t color_space) {
    const float3 mid_grey = splat3(0.18f);
    const float3 gain = mid_grey / bleach_bypass(mid_grey, params.bleach_gamma, params.bleach_bypass_blend);
    return bleach_bypass(make_float3(p_R, p_G, p_B), params.bleach_gamma, params.bleach_bypass_blend) * gain;
}

#endif

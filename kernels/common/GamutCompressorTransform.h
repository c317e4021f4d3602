// Draws very saturated colours in until no channel is negative, so that the tone curves after it have light to work on.
#ifndef GAMUT_COMPRESSOR_TRANSFORM_H
#define GAMUT_COMPRESSOR_TRANSFORM_H

#include "color_spaces.h"

// Per channel: leaves a distance below its threshold alone, and bends the rest towards 1.
__DEVICE__ float3 compression_asymptotic_func(float3 d, float3 threshold, float3 power) {
    if (all(d < threshold)) return d;
    const float3 room = 1.0f - threshold;
    const float3 excess = _fabs(d - threshold) / room;
    const float3 divisor = pow_positive3(1.0f + pow_positive3(excess, power), 1.0f / power);
    return select(threshold + room * excess / divisor, d, d < threshold);
}

__DEVICE__ float3 gamut_compressor_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G,
                                             float p_B, gc_params_t params, color_space_t color_space) {
    const float3 rgb = make_float3(p_R, p_G, p_B);
    const float n = norm_f3_unbounded(rgb);
    const float3 d = n == 0.0f ? splat3(0.0f) : (n - rgb) / n;
    const float3 threshold = 1.0f - make_float3(params.threshold_c, params.threshold_m, params.threshold_y);
    const float3 power = make_float3(params.power_c, params.power_m, params.power_y);
    return n - n * compression_asymptotic_func(d, threshold, power);
}

#endif

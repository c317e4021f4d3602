// Draws very saturated colours in until no channel is negative, so that the tone curves after it have light to work on.
#ifndef GAMUT_COMPRESSOR_TRANSFORM_H
#define GAMUT_COMPRESSOR_TRANSFORM_H

#include "color_spaces.h"

// Per lane: leaves a distance below its threshold alone, and bends the rest towards 1. The lanes are a pixel's three
// channels (float3), or on a processor one channel of eight pixels (float8).
// clang-format off
#define __GAMUT_COMPRESSION__(S, T) \
    S __DEVICE__ __OVERLOADABLE__ T compression_asymptotic_func(T d, T threshold, T power) { \
        if (all(d < threshold)) return d; \
        const T room = 1.0f - threshold; \
        const T excess = _fabs(d - threshold) / room; \
        const T divisor = pow_positive_lanes(1.0f + pow_positive_lanes(excess, power), 1.0f / power); \
        return select(threshold + room * excess / divisor, d, d < threshold); \
    }
// clang-format on

__GAMUT_COMPRESSION__(, float3)

__DEVICE__ float3 gamut_compressor_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G,
                                             float p_B, gc_params_t params, color_space_t color_space) {
    const float3 rgb = make_float3(p_R, p_G, p_B);
    const float n = norm_f3_unbounded(rgb);
    const float3 d = n == 0.0f ? splat3(0.0f) : (n - rgb) / n;
    const float3 threshold = 1.0f - make_float3(params.threshold_c, params.threshold_m, params.threshold_y);
    const float3 power = make_float3(params.power_c, params.power_m, params.power_y);
    return n - n * compression_asymptotic_func(d, threshold, power);
}

#if defined(__PIXEL_LANES__)
__GAMUT_COMPRESSION__(static, float8)

// The same for eight pixels, channel by channel.
__DEVICE__ float8 gamut_compressor_channel(float8 channel, float8 n, float threshold, float power) {
    const float8 d = select((n - channel) / n, (float8)(0.0f), n == 0.0f);
    return n - n * compression_asymptotic_func(d, (float8)(1.0f - threshold), (float8)(power));
}

__DEVICE__ void gamut_compressor_lanes(__PRIVATE__ pixel_lanes_t* pixels, gc_params_t params,
                                       color_space_t color_space) {
    const float8 n = norm_unbounded(pixels->r, pixels->g, pixels->b);
    pixels->r = gamut_compressor_channel(pixels->r, n, params.threshold_c, params.power_c);
    pixels->g = gamut_compressor_channel(pixels->g, n, params.threshold_m, params.power_m);
    pixels->b = gamut_compressor_channel(pixels->b, n, params.threshold_y, params.power_y);
}
#endif

#endif

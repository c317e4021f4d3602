// Film grain: noise of a nearly normal spread added in log10 space, so that it scales with brightness and leaves black
// black. It is seeded by the render time, the pixel's colour and place and the settings, so it changes with the frame.
#ifndef GRAIN_TRANSFORM_H
#define GRAIN_TRANSFORM_H

#include "dctl_color_ops.h"
#include "film_gauge.h"

// A xorshift step: the next state and its value in [0, 1]. A state of 0 stays 0.
__DEVICE__ float _randu_xorshift(__PRIVATE__ uint* state) {
    uint x = *state;
    x ^= (x << 13) | (x >> 19);
    x ^= (x >> 7) | (x << 25);
    x ^= (x << 15) | (x >> 15);
    *state = x;
    return (float)x / (float)4294967295u;
}

__DEVICE__ float randu(__PRIVATE__ uint* state) { return _randu_xorshift(state); }

// A close approximation of the standard normal quantile, bounded at ±2.5758 (the 0.5 % tails):
// (10 / ln 41) · ln(1 − ln(−ln(a) / ln 2) / ln 22), with every logarithm taken to base 2.
__DEVICE__ float standard_norm_inv_cdf(float p) {
    const float a = _fabs(p - 0.5f) + 0.5f;
    float q = (10.0f / _log2f(41.0f)) * _log2f(1.0f - _log2f(-_log2f(a)) / _log2f(22.0f));
    if (a >= 0.995f) q = 2.5758f;
    return p <= 0.5f ? -q : q;
}

__DEVICE__ float norm_inv_cdf(float p, float mean, float variance) {
    return standard_norm_inv_cdf(p) * _sqrtf(variance) + mean;
}

__DEVICE__ float sample_norm(float mean, float variance, __PRIVATE__ uint* state) {
    return norm_inv_cdf(randu(state), mean, variance);
}

__DEVICE__ float3 grain_transform(int p_Width, int p_Height, int p_X, int p_Y, float3 input, float curr_time,
                                  gr_params_t params, color_space_t color_space) {
    const float gauge = film_gauge_mm(params.preset);
    if (!is_inside_bounds(get_image_bounds(p_Width, p_Height, params.active_aspect_ratio), p_X, p_Y)) return input;

    float seed = curr_time * 100.0f;
    seed = seed + (input.x * 10.0f + input.y * 100.0f + input.z * 1000.0f);
    seed = seed + params.strength * (1.0f + params.blue_strength) * 10000.0f;
    uint state = _as_uint(seed);
    state ^= (uint)(p_Width * p_Height);
    state ^= (uint)(int)gauge << 3;
    // Rotated rather than shifted, so that frames of 2^22 pixels and more keep every bit of the index.
    const uint index = (uint)(p_Width * p_Y + p_X);
    state ^= (index << 10) | (index >> 22);
    float warm_up = 0.0f;
    for (int i = 0; i < 4; ++i) warm_up = randu(&state);
    state = _as_uint(warm_up);

    const float sigma = 0.12f * params.strength * ((float)p_Width / 3840.0f) * 35.0f / gauge;
    const float variance = sigma * sigma;
    float3 noise;
    if (params.mode == GRAIN_MODE_MONO) {
        noise = splat3(sample_norm(0.0f, variance, &state));
    } else {
        noise.x = sample_norm(0.0f, variance, &state);
        noise.y = sample_norm(0.0f, variance, &state);
        noise.z = sample_norm(0.0f, variance * params.blue_strength * params.blue_strength, &state);
        // The chroma about the mean, scaled by the saturation.
        const float mean = compute_norm(noise, NORM_MODE_MEAN);
        noise = mean + params.saturation * (noise - mean);
    }
    // 10^(log10(p) + n), without the logarithm: 0 stays 0, and a negative channel becomes 0.
    const float3 grained = _fmaxf(input, splat3(0.0f)) * _exp2f(noise * 3.32192809489f);
    return _mix(input, grained, params.blend);
}

#endif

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

#if defined(__PIXEL_LANES__)
// The same for eight pixels side by side, from (p_X, p_Y) on, with the same expressions lane by lane, so that each
// pixel's seed and draws are those that grain_transform makes.
__DEVICE__ float8 randu_lanes(__PRIVATE__ uint8* state) {
    uint8 x = *state;
    x ^= (x << 13) | (x >> 19);
    x ^= (x >> 7) | (x << 25);
    x ^= (x << 15) | (x >> 15);
    *state = x;
    // Dividing by 2^32, as randu does, exactly.
    return convert_float8(x) * 0x1p-32f;
}

__DEVICE__ float8 sample_norm_lanes(float variance, __PRIVATE__ uint8* state) {
    const float8 p = randu_lanes(state);
    const float8 a = _fabs(p - 0.5f) + 0.5f;
    float8 q = (10.0f / _log2f(41.0f)) * log2_lanes(1.0f - log2_lanes(-log2_lanes(a)) / _log2f(22.0f));
    q = select(q, (float8)(2.5758f), a >= 0.995f);
    q = select(q, -q, p <= 0.5f);
    return q * _sqrtf(variance) + 0.0f;
}

__DEVICE__ float8 grain_channel(float8 input, float8 noise, float blend) {
    const float8 grained = _fmaxf(input, (float8)(0.0f)) * exp2_lanes(noise * 3.32192809489f);
    return _mix(input, grained, blend);
}

__DEVICE__ void grain_lanes(__PRIVATE__ pixel_lanes_t* pixels, int p_Width, int p_Height, int p_X, int p_Y,
                            float curr_time, gr_params_t params) {
    const float gauge = film_gauge_mm(params.preset);
    const image_bounds_rect_t picture = get_image_bounds(p_Width, p_Height, params.active_aspect_ratio);
    if (p_Y < picture.y_bounds.x || p_Y > picture.y_bounds.y) return;
    const int8 columns = p_X + (int8)(0, 1, 2, 3, 4, 5, 6, 7);
    const int8 outside = columns < picture.x_bounds.x || columns > picture.x_bounds.y;

    float8 seed = (float8)(curr_time * 100.0f);
    seed = seed + (pixels->r * 10.0f + pixels->g * 100.0f + pixels->b * 1000.0f);
    seed = seed + (float8)(params.strength * (1.0f + params.blue_strength)) * 10000.0f;
    uint8 state = as_uint8(seed);
    state ^= (uint)(p_Width * p_Height);
    state ^= (uint)(int)gauge << 3;
    const uint8 index = (uint)(p_Width * p_Y) + as_uint8(columns);
    state ^= (index << 10) | (index >> 22);
    float8 warm_up = (float8)(0.0f);
    for (int i = 0; i < 4; ++i) warm_up = randu_lanes(&state);
    state = as_uint8(warm_up);

    const float sigma = 0.12f * params.strength * ((float)p_Width / 3840.0f) * 35.0f / gauge;
    const float variance = sigma * sigma;
    float8 red, green, blue;
    if (params.mode == GRAIN_MODE_MONO) {
        red = green = blue = sample_norm_lanes(variance, &state);
    } else {
        red = sample_norm_lanes(variance, &state);
        green = sample_norm_lanes(variance, &state);
        blue = sample_norm_lanes(variance * params.blue_strength * params.blue_strength, &state);
        const float8 mean = (red + green + blue) / 3.0f;
        red = mean + params.saturation * (red - mean);
        green = mean + params.saturation * (green - mean);
        blue = mean + params.saturation * (blue - mean);
    }
    pixels->r = select(grain_channel(pixels->r, red, params.blend), pixels->r, outside);
    pixels->g = select(grain_channel(pixels->g, green, params.blend), pixels->g, outside);
    pixels->b = select(grain_channel(pixels->b, blue, params.blend), pixels->b, outside);
}
#endif

#endif

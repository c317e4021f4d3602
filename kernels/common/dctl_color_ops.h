// Operations that several tools share: saturation, the picture inside its bars, and colour qualifiers.
#ifndef DCTL_COLOR_OPS_H
#define DCTL_COLOR_OPS_H

#include "dctl_spherical.h"

// The first and the last column and row of the picture.
typedef struct {
    int2 x_bounds, y_bounds;
} image_bounds_rect_t;

// With equal weights of 1/3: sat · rgb + (1 − sat) · mean(rgb).
__DEVICE__ void make_sat_matrix(__PRIVATE__ float m[3][3], float sat, float3 weights) {
    const float3 grey = (1.0f - sat) * weights;
    mat_from_columns(m, grey, grey, grey);
    for (int i = 0; i < 3; ++i) m[i][i] += sat;
}

__DEVICE__ float luminance(float3 rgb) { return compute_norm(rgb, NORM_MODE_Y); }

// The identity up to 0.7 · max_out, then a smooth bend that takes max_in to max_out. An expansion goes on beyond
// max_in with slope 1.
__DEVICE__ float limit_saturation_curve(float in, float max_in, float max_out) {
    const float threshold = 0.7f * max_out, power = 1.5f;
    if (_fabs(max_in - max_out) < 1e-6f || in <= threshold || max_in <= threshold) return in;
    if (max_out <= 1e-8f) return 0.0f;

    // An expansion is the inverse of the roll-off between the same two limits, so both share one scale.
    const float wide = _fmaxf(max_in, max_out) - threshold, narrow = _fminf(max_in, max_out) - threshold;
    const float scale = wide / powff(powff(narrow / wide, -power) - 1.0f, 1.0f / power);
    const float u = (in - threshold) / scale;
    if (max_in > max_out) return threshold + scale * u / powff(1.0f + powff(u, power), 1.0f / power);
    // The inverse has a pole just above max_in, so past max_in the curve goes on with slope 1.
    if (in >= max_in) return max_out + (in - max_in);
    return threshold + scale * u / powff(1.0f - powff(u, power), 1.0f / power);
}

// Turns a colour about the neutral axis, right-handed, by the angle whose cosine and sine are given: its mean and its
// distance from the axis stay, and its hue grows by the angle in the spherical, cylindrical and (hue, chroma, mean)
// models alike.
__DEVICE__ float3 turn_hue_cos_sin(float3 rgb, float cosine, float sine) {
    const float3 tint = rgb - compute_norm(rgb, NORM_MODE_MEAN);
    const float3 across = make_float3(tint.z - tint.y, tint.x - tint.z, tint.y - tint.x) * 0.57735026919f;
    return rgb + tint * (cosine - 1.0f) + across * sine;
}

__DEVICE__ float3 turn_hue(float3 rgb, float angle) {
    if (angle == 0.0f) return rgb;
    const float2 turn = cos_sin(angle);
    return turn_hue_cos_sin(rgb, turn.x, turn.y);
}

// The limits are spherical saturations, in radians.
__DEVICE__ float3 limit_saturation(float3 rgb, float max_in, float max_out) {
    float3 spherical = rgb_to_spherical(rgb);
    spherical.y = limit_saturation_curve(spherical.y, max_in, max_out);
    return spherical_to_rgb(spherical);
}

// The centred picture of the target aspect ratio, inside letterbox or pillarbox bars.
__DEVICE__ image_bounds_rect_t get_image_bounds(int width, int height, float target) {
    const bool letterbox = (float)width / (float)height < target;
    const int top = letterbox ? (height - (int)(width / target)) / 2 : 0;
    const int side = letterbox ? 0 : (width - (int)(height * target)) / 2;
    const image_bounds_rect_t bounds = {make_int2(side, width - side - 1), make_int2(top, height - top - 1)};
    return bounds;
}

__DEVICE__ bool is_inside_bounds(image_bounds_rect_t bounds, int x, int y) {
    return x >= bounds.x_bounds.x && x <= bounds.x_bounds.y && y >= bounds.y_bounds.x && y <= bounds.y_bounds.y;
}

// A pixel's position in chart coordinates, which run from 0 to 1 across that picture.
__DEVICE__ float2 scale_inputs_for_charts(int width, int height, int x, int y, float target) {
    if ((float)width / (float)height < target) {
        const float top = (height - width / target) / 2.0f;
        return make_float2(x / (width - 1.0f), (y - top + 1.0f) / (height - 2.0f * top));
    }
    const float side = (width - height * target) / 2.0f;
    return make_float2((x - side + 1.0f) / (width - 2.0f * side), y / (height - 1.0f));
}

// Eases from 0 at and behind `origin` to 1 at and beyond `target`.
__DEVICE__ float qualify_half_ab(float2 p, float2 origin, float2 target) {
    const float2 direction = target - origin;
    return smoothstep1(0.0f, 1.0f, dot(p - origin, direction) / dot(direction, direction));
}

// Equals the dot product for parallel vectors, and reaches 0 at a right angle without a kink.
__DEVICE__ float smoothed_nonnegative_dot_product_2d(float2 a, float2 target) {
    const float product = dot(a, target);
    const float lengths = _hypotf(a.x, a.y) * _hypotf(target.x, target.y);
    if (product <= 0.0f || lengths == 0.0f) return 0.0f;
    return 2.0f * lengths * (1.0f - _exp2f(-powf2(product / lengths)));
}

// Contrast about a pivot, in stops from mid grey, that fades out over `width_stops` on both sides.
__DEVICE__ float localized_contrast_bump(float x, float contrast, float pivot_stops, float width_stops) {
    if (x <= 0.0f) return x;
    const float offset = _log2f(x / 0.18f) - pivot_stops;
    return x * _exp2f(_exp2f(-powf2(offset / width_stops)) * (contrast - 1.0f) * offset);
}

#endif

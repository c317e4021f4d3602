// Gunk removal: takes chroma out of a band of hues on the yellow-green side of skin. The band starts at a hue measured
// from the reference skin hue, peaks at the target and ends at a hue measured from the target, all in BT.709 terms.
#ifndef GUNK_REMOVAL_TRANSFORM_H
#define GUNK_REMOVAL_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_cylindrical.h"
#include "dctl_skin_indicator.h"

// The hue, from -π to π, of the BT.709 colour of chroma and mean 0.5 whose hue has the cosine and sine of `direction`,
// measured in the space into which `m` converts.
__DEVICE__ float rec709_hue_through(float2 direction, __PRIVATE__ float m[3][3]) {
    const float a = 0.5f * direction.x, b = 0.5f * 1.73205080757f * direction.y;
    return hcmean_hue(mv_33_3(m, 0.5f + make_float3(2.0f * a, b - a, -b - a)));
}

__DEVICE__ float2 direction_of(float hue) { return cos_sin(hue); }

// The hue, in radians, of a BT.709 colour of that hue, measured in another space.
__DEVICE__ float convert_rec709_hue_to_color_space(float hue, color_space_t color_space) {
    if (color_space.primaries == PRIMARIES_REC709) return mod(hue, 2.0f * PI);
    float m[3][3];
    primaries_conversion_matrix(m, PRIMARIES_REC709, color_space.primaries, true);
    return mod(rec709_hue_through(direction_of(hue), m), 2.0f * PI);
}

// A window of hues, turned so that its target lies at π, away from the seam.
typedef struct {
    float shift, left, target, right;
} hue_window_t;

__DEVICE__ hue_window_t make_hue_window(float target_hue, float left_limit, float right_limit) {
    hue_window_t window;
    window.shift = PI - mod(target_hue, 2.0f * PI);
    window.target = mod(target_hue + window.shift, 2.0f * PI);
    window.left = mod(left_limit + window.shift, 2.0f * PI);
    window.right = mod(right_limit + window.shift, 2.0f * PI);
    return window;
}

// A weight that rises from 0 at the left limit to 1 at the target and falls back to 0 at the right limit.
__DEVICE__ float hue_window_weight(float input_hue, hue_window_t window) {
    const float x = mod(input_hue + window.shift, 2.0f * PI);
    if (x < window.left || x > window.right) return 0.0f;
    if (x < window.target) return smoothstep1(0.0f, 1.0f, (x - window.left) / (window.target - window.left));
    // Also where the falling side has no width, which would divide 0 by 0.
    if (x == window.target) return 1.0f;
    return smoothstep1(1.0f, 0.0f, (x - window.target) / (window.right - window.target));
}

__DEVICE__ float hue_qualify(float input_hue, float target_hue, float left_limit, float right_limit) {
    return hue_window_weight(input_hue, make_hue_window(target_hue, left_limit, right_limit));
}

// The band's window in the working space, the same for every pixel.
__DEVICE__ hue_window_t gunk_removal_setup(gk_params_t params, color_space_t color_space) {
    const float skin_hue = get_skin_vec_cylindrical(make_color_space(PRIMARIES_REC709, TF_LINEAR)).x;
    const float target = deg_to_rad(params.target_hue);
    const float start = skin_hue + deg_to_rad(params.left_falloff), end = target + deg_to_rad(params.right_falloff);

    // The band's hues in the working space, through one conversion. The hue window takes hues of any turn.
    if (color_space.primaries == PRIMARIES_REC709) return make_hue_window(target, start, end);
    float m[3][3];
    primaries_conversion_matrix(m, PRIMARIES_REC709, color_space.primaries, true);
    return make_hue_window(rec709_hue_through(direction_of(target), m), rec709_hue_through(direction_of(start), m),
                           rec709_hue_through(direction_of(end), m));
}

__DEVICE__ float3 gunk_removal_pixel(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                     gk_params_t params, hue_window_t band) {
    const float3 input = make_float3(p_R, p_G, p_B);
    const float weight = hue_window_weight(hcmean_hue(input), band);
    // The chroma is the distance from the mean, which stays.
    const float mean = compute_norm(input, NORM_MODE_MEAN);
    const float3 color = mean + (input - mean) * (1.0f - weight * params.strength * 0.5f);
    return mixf3(input, color, params.blend);
}

__DEVICE__ float3 gunk_removal_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                         gk_params_t params, color_space_t color_space) {
    return gunk_removal_pixel(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params,
                              gunk_removal_setup(params, color_space));
}

#endif

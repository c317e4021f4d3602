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

// A weight that rises from 0 at the left limit to 1 at the target and falls back to 0 at the right limit. Hues are
// turned first so that the target lies at π, away from the seam.
__DEVICE__ float hue_qualify(float input_hue, float target_hue, float left_limit, float right_limit) {
    const float shift = PI - mod(target_hue, 2.0f * PI);
    const float target = mod(target_hue + shift, 2.0f * PI);
    const float left = mod(left_limit + shift, 2.0f * PI), right = mod(right_limit + shift, 2.0f * PI);
    const float x = mod(input_hue + shift, 2.0f * PI);
    if (x < left || x > right) return 0.0f;
    if (x < target) return smoothstep1(0.0f, 1.0f, (x - left) / (target - left));
    // Also where the falling side has no width, which would divide 0 by 0.
    if (x == target) return 1.0f;
    return smoothstep1(1.0f, 0.0f, (x - target) / (right - target));
}

__DEVICE__ float3 gunk_removal_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                         gk_params_t params, color_space_t color_space) {
    const float3 input = make_float3(p_R, p_G, p_B);
    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);
    const float skin_hue = get_skin_vec_cylindrical(make_color_space(PRIMARIES_REC709, TF_LINEAR)).x;
    const float target = deg_to_rad(params.target_hue);
    const float start = skin_hue + deg_to_rad(params.left_falloff), end = target + deg_to_rad(params.right_falloff);

    // The band's hues in the working space, through one conversion. The hue window takes hues of any turn.
    float3 limits = make_float3(target, start, end);
    if (working.primaries != PRIMARIES_REC709) {
        float m[3][3];
        primaries_conversion_matrix(m, PRIMARIES_REC709, working.primaries, true);
        limits = make_float3(rec709_hue_through(direction_of(target), m), rec709_hue_through(direction_of(start), m),
                             rec709_hue_through(direction_of(end), m));
    }
    const float weight = hue_qualify(hcmean_hue(input), limits.x, limits.y, limits.z);
    // The chroma is the distance from the mean, which stays.
    const float mean = compute_norm(input, NORM_MODE_MEAN);
    const float3 color = mean + (input - mean) * (1.0f - weight * params.strength * 0.5f);
    return mixf3(input, color, params.blend);
}

#endif

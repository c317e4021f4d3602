// Gunk removal: takes chroma out of a band of hues on the yellow-green side of skin. The band starts at a hue measured
// from the reference skin hue, peaks at the target and ends at a hue measured from the target, all in BT.709 terms.
#ifndef GUNK_REMOVAL_TRANSFORM_H
#define GUNK_REMOVAL_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_hcmean.h"
#include "dctl_skin_indicator.h"

// The hue, in radians, of a BT.709 colour of that hue, measured in another space.
__DEVICE__ float convert_rec709_hue_to_color_space(float hue, color_space_t color_space) {
    if (color_space.primaries == PRIMARIES_REC709) return mod(hue, 2.0f * PI);
    const float3 rec709 = hcmean_to_rgb(make_float3(hue, 0.5f, 0.5f));
    return rgb_to_hcmean(
               color_space_conversion(rec709, make_color_space(PRIMARIES_REC709, TF_LINEAR), color_space, true))
        .x;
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
    const float start = skin_hue + deg_to_rad(params.left_falloff);
    const float end = target + deg_to_rad(params.right_falloff);

    const float weight =
        hue_qualify(rgb_to_hcmean(input).x, convert_rec709_hue_to_color_space(target, working),
                    convert_rec709_hue_to_color_space(start, working), convert_rec709_hue_to_color_space(end, working));
    // The chroma is the distance from the mean, which stays.
    const float mean = compute_norm(input, NORM_MODE_MEAN);
    const float3 color = mean + (input - mean) * (1.0f - weight * params.strength * 0.5f);
    return mixf3(input, color, params.blend);
}

#endif

// Exposure, white balance, saturation and a hue rotation of the whole picture.
#ifndef GLOBAL_ADJUSTMENTS_TRANSFORM_H
#define GLOBAL_ADJUSTMENTS_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_color_ops.h"

__DEVICE__ float3 global_adjustments_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G,
                                               float p_B, ga_params_t params, color_space_t color_space) {
    const float3 input = make_float3(p_R, p_G, p_B);
    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);

    float3 color = input * _exp2f(params.global_exp);
    // A positive temperature lowers the white's, which warms the picture. Both whites go from XYZ into the working
    // space without chromatic adaptation; at no shift their ratio is 1.
    if (params.global_temp != 0.0f || params.global_tint != 0.0f) {
        const float neutral = 6504.0f;
        float m[3][3];
        primaries_conversion_matrix(m, PRIMARIES_XYZ, working.primaries, false);
        color *= mv_33_3(m, cct_to_xyz(neutral - params.global_temp, params.global_tint * 0.0001f)) /
                 mv_33_3(m, cct_to_xyz(neutral, 0.0f));
    }

    float sat[3][3];
    make_sat_matrix(sat, params.global_sat, splat3(1.0f / 3.0f));
    color = mv_33_3(sat, color);

    // The spherical hue grows by the angle.
    color = turn_hue(color, deg_to_rad(params.global_hue));
    return mixf3(input, color, params.blend);
}

#endif

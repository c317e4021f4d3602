// Exposure, white balance, saturation and a hue rotation of the whole picture.
#ifndef GLOBAL_ADJUSTMENTS_TRANSFORM_H
#define GLOBAL_ADJUSTMENTS_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_color_ops.h"

// The white of a colour temperature and tint, in the working space, without chromatic adaptation.
__DEVICE__ float3 global_adjustments_white(float kelvin, float tint, color_space_t working) {
    return color_space_conversion(cct_to_xyz(kelvin, tint), make_color_space(PRIMARIES_XYZ, TF_LINEAR), working, false);
}

__DEVICE__ float3 global_adjustments_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G,
                                               float p_B, ga_params_t params, color_space_t color_space) {
    const float3 input = make_float3(p_R, p_G, p_B);
    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);

    float3 color = input * _exp2f(params.global_exp);
    // A positive temperature lowers the white's, which warms the picture.
    const float neutral = 6504.0f;
    color *= global_adjustments_white(neutral - params.global_temp, params.global_tint * 0.0001f, working) /
             global_adjustments_white(neutral, 0.0f, working);

    float m[3][3];
    make_sat_matrix(m, params.global_sat, splat3(1.0f / 3.0f));
    color = mv_33_3(m, color);

    float3 spherical = rgb_to_spherical(color);
    spherical.x += deg_to_rad(params.global_hue);
    color = spherical_to_rgb(spherical);
    return mixf3(input, color, params.blend);
}

#endif

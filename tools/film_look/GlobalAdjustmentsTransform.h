// Exposure, white balance, saturation and a hue rotation of the whole picture.
#ifndef GLOBAL_ADJUSTMENTS_TRANSFORM_H
#define GLOBAL_ADJUSTMENTS_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_color_ops.h"

// What the adjustments need that is the same for every pixel: one matrix of the white balance, the saturation and the
// hue turn, applied after the exposure.
typedef struct {
    float3 exposure_and_balance;
    float saturation[3][3];
    float2 turn;  // The cosine and sine of the hue turn.
    bool turns;
} global_adjustments_frame_t;

__DEVICE__ global_adjustments_frame_t global_adjustments_setup(ga_params_t params, color_space_t color_space) {
    global_adjustments_frame_t frame;
    frame.exposure_and_balance = splat3(_exp2f(params.global_exp));
    // A positive temperature lowers the white's, which warms the picture. Both whites go from XYZ into the working
    // space without chromatic adaptation; at no shift their ratio is 1.
    if (params.global_temp != 0.0f || params.global_tint != 0.0f) {
        const float neutral = 6504.0f;
        float m[3][3];
        primaries_conversion_matrix(m, PRIMARIES_XYZ, color_space.primaries, false);
        frame.exposure_and_balance =
            frame.exposure_and_balance *
            (mv_33_3(m, cct_to_xyz(neutral - params.global_temp, params.global_tint * 0.0001f)) /
             mv_33_3(m, cct_to_xyz(neutral, 0.0f)));
    }
    make_sat_matrix(frame.saturation, params.global_sat, splat3(1.0f / 3.0f));
    // The spherical hue grows by the angle.
    const float angle = deg_to_rad(params.global_hue);
    frame.turns = angle != 0.0f;
    frame.turn = cos_sin(angle);
    return frame;
}

__DEVICE__ float3 global_adjustments_pixel(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                           ga_params_t params, global_adjustments_frame_t frame) {
    const float3 input = make_float3(p_R, p_G, p_B);
    float3 color = mv_33_3(frame.saturation, input * frame.exposure_and_balance);
    if (frame.turns) color = turn_hue_cos_sin(color, frame.turn.x, frame.turn.y);
    return mixf3(input, color, params.blend);
}

__DEVICE__ float3 global_adjustments_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G,
                                               float p_B, ga_params_t params, color_space_t color_space) {
    return global_adjustments_pixel(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params,
                                    global_adjustments_setup(params, color_space));
}

#endif

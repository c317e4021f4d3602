// The skin mixer: a 3 × 3 matrix that keeps the neutral axis and sends the reference skin colour, and a "green" at
// right angles to it, to targets of their own.
#ifndef DCTL_SKIN_JUICE_H
#define DCTL_SKIN_JUICE_H

#include "dctl_color_ops.h"
#include "dctl_skin_indicator.h"

typedef struct {
    float skin_sat;
    float skin_gain;        // Stops.
    float skin_hue_offset;  // Degrees.
    float green_sat;
    float green_gain;                // Stops.
    float green_hue_offset;          // Degrees.
    float selected_skin_hue_offset;  // Degrees.
    float global_hue;                // Degrees.
} sj_params_t;

__DEVICE__ sj_params_t make_sj_params(float skin_sat, float skin_gain, float skin_hue_offset, float green_sat,
                                      float green_gain, float green_hue_offset, float selected_skin_hue_offset,
                                      float global_hue) {
    const sj_params_t params = {skin_sat,   skin_gain,        skin_hue_offset,          green_sat,
                                green_gain, green_hue_offset, selected_skin_hue_offset, global_hue};
    return params;
}

// A colour turned, brightened and then saturated about its mean. A turn of the hue about the neutral axis, and a gain
// of the whole colour, are those of its cylindrical hue and mean.
__DEVICE__ float3 skin_juice_target(float3 rgb, float hue_offset_deg, float gain_stops, float sat) {
    float m[3][3];
    make_sat_matrix(m, sat, splat3(1.0f / 3.0f));
    return mv_33_3(m, turn_hue(rgb, deg_to_rad(hue_offset_deg)) * _exp2f(gain_stops));
}

// The mixer's matrix around the given skin colour.
__DEVICE__ void skin_juice_matrix(__PRIVATE__ float m[3][3], sj_params_t p, float3 skin) {
    const float3 selected = turn_hue(skin, deg_to_rad(p.selected_skin_hue_offset));
    const float3 green = turn_hue_cos_sin(selected, 0.0f, 1.0f);  // a quarter turn

    float source[3][3], dest[3][3];
    mat_from_columns(source, splat3(1.0f), skin, green);
    mat_from_columns(dest, splat3(1.0f),
                     skin_juice_target(selected, p.skin_hue_offset + p.global_hue, p.skin_gain, p.skin_sat),
                     skin_juice_target(green, p.green_hue_offset + p.global_hue, p.green_gain, p.green_sat));
    mat_inverse_33(source);
    mm_33_33(m, dest, source);
}

// Around the given skin colour.
__DEVICE__ float3 skin_juice_mixer_around(float3 rgb, sj_params_t p, float3 skin) {
    float m[3][3];
    skin_juice_matrix(m, p, skin);
    return mv_33_3(m, rgb);
}

// Around the reference skin colour of the colour space.
__DEVICE__ float3 skin_juice_mixer(float3 rgb, sj_params_t p, color_space_t color_space) {
    return skin_juice_mixer_around(rgb, p, get_median_skin_chart_patch(color_space));
}

#endif

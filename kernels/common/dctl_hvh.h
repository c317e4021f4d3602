// Hue-versus-hue curves, and the skin compressor built on them.
#ifndef DCTL_HVH_H
#define DCTL_HVH_H

#include "dctl_color_ops.h"
#include "dctl_skin_indicator.h"
#include "dctl_spline.h"

typedef struct {
    float selected_hue;  // Radians.
    float hue_variance;  // The curve's slope at the selected hue.
    float hue_rotation;  // Radians.
    float left_feather, right_feather;
    float saturation;
} control_params_t;

typedef enum { SINGLE_HUE, COMPLEMENTARY_HUES } hue_selection_e;

typedef struct {
    float hue_offset;  // Degrees from the reference skin hue.
    float hue_compression;
    float hue_rotation;  // Degrees.
    float hue_mag_consistency, hue_green_consistency;
    hue_selection_e curve_type;
} sc_params_t;

__DEVICE__ control_params_t make_control_params(float selected_hue, float hue_variance, float hue_rotation,
                                                float left_feather, float right_feather, float saturation) {
    const control_params_t params = {selected_hue, hue_variance, hue_rotation, left_feather, right_feather, saturation};
    return params;
}

__DEVICE__ sc_params_t make_sc_params(float hue_offset, float hue_compression, float hue_rotation,
                                      float hue_mag_consistency, float hue_green_consistency,
                                      hue_selection_e curve_type) {
    const sc_params_t params = {hue_offset,          hue_compression,       hue_rotation,
                                hue_mag_consistency, hue_green_consistency, curve_type};
    return params;
}

// How far on either side of the selected hue the curve reaches before it rejoins the identity.
__DEVICE__ float2 get_bound_extents(control_params_t p) {
    const float least = _fabs(p.hue_rotation) * 2.2f;
    const float widening = 1.0f + _fabs(p.saturation - 1.0f) * 1.5f;
    return make_float2(_fmaxf(least, p.left_feather * 2.0f + 0.25f), _fmaxf(least, p.right_feather * 2.0f + 0.25f)) *
           widening;
}

// The hues on either side of the selected one at which the curve rejoins the identity.
__DEVICE__ float2 get_bounds(control_params_t p) {
    const float2 reach = get_bound_extents(p);
    return make_float2(mod(p.selected_hue - reach.x, 2.0f * PI), mod(p.selected_hue + reach.y, 2.0f * PI));
}

// What the curve adds to a hue, in radians.
__DEVICE__ float single_hue_v_hue_shift(float hue, control_params_t p) {
    // Turn the hue circle until the selected hue sits at π, as far from the seam as it can be.
    const float u = mod(hue + PI - p.selected_hue, 2.0f * PI);
    const float2 reach = get_bound_extents(p);
    const float bound = mod(u < PI ? PI - reach.x : PI + reach.y, 2.0f * PI);
    return cubic_spline_dp_dp(u, 1.0f, make_float2(bound, bound), p.hue_variance, make_float2(PI, PI + p.hue_rotation),
                              true) -
           u;
}

__DEVICE__ float single_hue_v_hue_curve(float hue, control_params_t p) {
    return mod(hue + single_hue_v_hue_shift(hue, p), 2.0f * PI);
}

// The curve about the selected hue, then again about its opposite.
__DEVICE__ float complementary_hue_v_hue_shift(float hue, control_params_t p) {
    const float first = single_hue_v_hue_shift(hue, p);
    p.selected_hue = mod(p.selected_hue + PI, 2.0f * PI);
    return first + single_hue_v_hue_shift(hue + first, p);
}

__DEVICE__ float complementary_hue_v_hue_curve(float hue, control_params_t p) {
    return mod(hue + complementary_hue_v_hue_shift(hue, p), 2.0f * PI);
}

// The skin compressor's curve, which is the same for every pixel.
typedef struct {
    bool identity;
    control_params_t curve;
    hue_selection_e curve_type;
} skin_compressor_t;

__DEVICE__ skin_compressor_t make_skin_compressor(sc_params_t sc, float skin_hue) {
    const float variance = _clampf(1.0f - _fminf(sc.hue_compression, 1.0f), 0.0f, 2.0f);
    const float rotation = deg_to_rad(_clampf(sc.hue_rotation, -75.0f, 75.0f));
    skin_compressor_t compressor;
    compressor.identity = variance == 1.0f && rotation == 0.0f;
    compressor.curve = make_control_params(skin_hue + deg_to_rad(sc.hue_offset), variance, rotation,
                                           sc.hue_mag_consistency, sc.hue_green_consistency, 1.0f);
    compressor.curve_type = sc.curve_type;
    return compressor;
}

// The curve works on cylindrical hues, and a turn about the neutral axis moves the colour's by as much.
__DEVICE__ float3 apply_skin_compressor(float3 rgb, skin_compressor_t compressor) {
    if (compressor.identity) return rgb;
    // The model holds no chroma at a mean of 0.
    if (compute_norm(rgb, NORM_MODE_MEAN) == 0.0f) return rgb;
    const float hue = cylindrical_hue(rgb);
    return turn_hue(rgb, compressor.curve_type == SINGLE_HUE ? single_hue_v_hue_shift(hue, compressor.curve)
                                                             : complementary_hue_v_hue_shift(hue, compressor.curve));
}

// Gathers and turns the hues around skin, of the given cylindrical hue; saturation and mean stay.
__DEVICE__ float3 skin_compressor_around(float3 rgb, sc_params_t sc, float skin_hue) {
    return apply_skin_compressor(rgb, make_skin_compressor(sc, skin_hue));
}

// Around the reference skin colour of the colour space.
__DEVICE__ float3 skin_compressor(float3 rgb, sc_params_t sc, color_space_t color_space) {
    return skin_compressor_around(rgb, sc, get_skin_vec_cylindrical(color_space).x);
}

#endif

// Split tone: pulls the colours near a target colour towards it, so that neutrals and nearby hues take on its tint,
// after turning the hues around skin.
#ifndef COLOR_COMPRESSOR_TRANSFORM_H
#define COLOR_COMPRESSOR_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_color_ops.h"
#include "dctl_cylindrical.h"
#include "dctl_hvh.h"

// How a chroma distance from the target is shortened.
typedef struct {
    float origin_distance_slope;  // The curve's slope at 0.
    float near_color_distance;    // Half the distance at which the curve rejoins the identity.
    float2 max_distance;          // The largest distance in, and what it becomes.
} distance_curve_params_t;

__DEVICE__ distance_curve_params_t make_distance_curve_params(float origin_distance_slope, float near_color_distance,
                                                              float2 max_distance) {
    const distance_curve_params_t params = {origin_distance_slope, near_color_distance, max_distance};
    return params;
}

__DEVICE__ float distance_v_distance_curve(float x, distance_curve_params_t p) {
    float y = x;
    if (p.near_color_distance > 1e-6f) {
        // A cubic from the origin to the point where it rejoins the identity with slope 1. A negative slope asks for
        // more pull than one pass can give, so a second pass follows.
        const float rejoin = p.near_color_distance * p.max_distance.x;
        const float2 origin = make_float2(0.0f, 0.0f), end = make_float2(rejoin, rejoin);
        y = cubic_spline_dp_dp(x, _fmaxf(p.origin_distance_slope, 0.0f), origin, 1.0f, end, true);
        if (p.origin_distance_slope < 0.0f) {
            y = cubic_spline_dp_dp(y, 1.0f + p.origin_distance_slope, origin, 1.0f, end, true);
        }
    }
    return limit_saturation_curve(y, p.max_distance.x, p.max_distance.y);
}

// The target's direction in the cylindrical (mean, a, b) plane, and across it.
typedef struct {
    float2 target, across;
} compressor_target_t;

__DEVICE__ compressor_target_t make_compressor_target(float3 selected_color_rgb) {
    const float3 selected = rgb_to_cylindrical_ab(selected_color_rgb);
    compressor_target_t target;
    target.target = make_float2(selected.y, selected.z);
    target.across = make_float2(-selected.z, selected.y) / _hypotf(selected.y, selected.z);
    return target;
}

// Each colour's offset from the nearest point of the ray that runs from the target away from neutral is shortened by
// the distance curve; its mean stays.
__DEVICE__ float3 compress_towards(float3 working_color, compressor_target_t target, distance_curve_params_t p,
                                   float distance_balance) {
    const float3 color = rgb_to_cylindrical_ab(working_color);
    const float2 w = make_float2(color.y, color.z), across = target.across;

    const float2 q = get_closest_point_on_ray(target.target, w);
    float2 o = w - q;
    const float2 o_across = dot(o, across) * across;
    // A positive balance shortens distances along the target's direction, a negative one those across it.
    const float2 balanced =
        (o - o_across) * (1.0f - _fmaxf(distance_balance, 0.0f)) + o_across * (1.0f + _fminf(distance_balance, 0.0f));
    // The curve's ratio at a vanishing distance is its slope at 0. Taking it at 1e-6 keeps the pull from jumping
    // where a balance of ±1 sets a distance to 0 exactly, and never divides by 0.
    const float r = _fmaxf(_hypotf(balanced.x, balanced.y), 1e-6f);
    o *= distance_v_distance_curve(r, p) / r;

    const float2 moved = q + o;
    return cylindrical_ab_to_rgb(make_float3(color.x, moved.x, moved.y));
}

// Works in the cylindrical (mean, a, b) plane.
__DEVICE__ float3 apply_color_compressor(float3 working_color, float3 selected_color_rgb, distance_curve_params_t p,
                                         float distance_balance) {
    return compress_towards(working_color, make_compressor_target(selected_color_rgb), p, distance_balance);
}

// What the tool needs that is the same for every pixel.
typedef struct {
    skin_compressor_t skin;
    compressor_target_t target;
    distance_curve_params_t curve;
} color_compressor_frame_t;

__DEVICE__ color_compressor_frame_t color_compressor_setup(cc_params_t params, color_space_t color_space) {
    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);
    color_compressor_frame_t frame;
    frame.skin = make_skin_compressor(make_sc_params(0.0f, 0.0f, params.skin_hue_rotate_deg, 0.0f, 0.2f, SINGLE_HUE),
                                      get_skin_vec_cylindrical(working).x);
    // The control's 0 is a hue between cyan and blue.
    frame.target = make_compressor_target(
        cylindrical_to_rgb(make_float3(deg_to_rad(params.target_hue + 200.0f), params.target_sat, 0.18f)));
    // 2 is the largest chroma distance the model is taken to reach.
    frame.curve = make_distance_curve_params(1.0f - params.compress_near, params.near_color_cutoff,
                                             make_float2(2.0f, 2.0f * (1.0f - params.compress_far)));
    return frame;
}

__DEVICE__ float3 color_compressor_pixel(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                         cc_params_t params, color_compressor_frame_t frame) {
    const float3 input = make_float3(p_R, p_G, p_B);
    const float3 color =
        compress_towards(apply_skin_compressor(input, frame.skin), frame.target, frame.curve, params.distance_balance);
    return mixf3(input, color, params.blend);
}

__DEVICE__ float3 color_compressor_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G,
                                             float p_B, cc_params_t params, color_space_t color_space) {
    return color_compressor_pixel(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params,
                                  color_compressor_setup(params, color_space));
}

#endif

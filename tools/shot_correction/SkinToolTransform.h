// Skin tones: a lift, a separation of the hues on either side of skin, a gathering and turning of the hues around it
// and a boost of contrast and warmth, each steered by the reference skin colour.
#ifndef SKIN_TOOL_TRANSFORM_H
#define SKIN_TOOL_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_hvh.h"
#include "dctl_skin_juice.h"

__DEVICE__ float2 chroma_ab(float3 rgb) {
    const float3 ab = rgb_to_cylindrical_ab(rgb);
    return make_float2(ab.y, ab.z);
}

// A contrast and warmth boost in a log encoding, for the colours on and near the ray of skin's direction that starts
// at the chroma of the reference skin colour; what it needs that is the same for every pixel.
typedef struct {
    bool identity;
    float2 skin_ab;
    float3 gamma;  // Channels in which skin is strong get a lower exponent.
    float gain;
    color_space_t space, log_space;
} skin_pop_t;

__DEVICE__ skin_pop_t make_skin_pop(float pop, float3 skin, color_space_t color_space) {
    skin_pop_t boost;
    boost.identity = pop == 0.0f;
    boost.skin_ab = chroma_ab(skin);
    boost.gamma = mixf(1.0f, 1.15f, pop) - 0.05f * pop * (skin / luminance(skin) - 1.0f);
    boost.gain = mixf(1.0f, 1.2f, pop);
    boost.space = color_space;
    boost.log_space = make_color_space(color_space.primaries, TF_DI);
    return boost;
}

__DEVICE__ float3 apply_skin_pop(float3 rgb, skin_pop_t boost) {
    if (boost.identity) return rgb;
    const float2 pixel_ab = chroma_ab(rgb);
    const float2 off_ray = get_closest_point_on_ray(boost.skin_ab, pixel_ab) - pixel_ab;
    const float mask = _exp2f(-dot(off_ray, off_ray) / (dot(boost.skin_ab, boost.skin_ab) / 4.0f));
    float3 x = color_space_conversion(rgb, boost.space, boost.log_space, false);
    x = powff_f3(x, boost.gamma) * boost.gain;
    return mixf3(rgb, color_space_conversion(x, boost.log_space, boost.space, false), mask);
}

// Around `skin`, the reference skin colour in the colour space.
__DEVICE__ float3 skin_pop_around(float3 rgb, float pop, float3 skin, color_space_t color_space) {
    return apply_skin_pop(rgb, make_skin_pop(pop, skin, color_space));
}

__DEVICE__ float3 skin_pop(float3 rgb, float pop, color_space_t color_space) {
    return skin_pop_around(rgb, pop, get_median_skin_chart_patch(color_space), color_space);
}

// What the tool needs that is the same for every pixel.
typedef struct {
    bool identity;  // At the neutral values every step is the identity.
    float2 skin_ab;
    float skin_chroma;
    bool mixes;  // Rosy and skin saturation leave every colour as it is at their neutral values.
    float mixer[3][3];
    skin_compressor_t compressor;
    skin_pop_t pop;
} skin_tool_frame_t;

__DEVICE__ skin_tool_frame_t skin_tool_setup(st_params_t params, color_space_t color_space) {
    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);
    const float3 skin = get_median_skin_chart_patch(working);
    skin_tool_frame_t frame;
    frame.identity = params.rad_skin == 0.0f && params.rosy_skin == 0.0f && params.even_skin == 0.0f &&
                     params.sat_skin == 1.0f && params.pop_skin == 0.0f && params.rot_skin == 0.0f;
    frame.skin_ab = chroma_ab(skin);
    frame.skin_chroma = _hypotf(frame.skin_ab.x, frame.skin_ab.y);
    frame.mixes = params.sat_skin != 1.0f || params.rosy_skin != 0.0f;
    skin_juice_matrix(frame.mixer,
                      make_sj_params(params.sat_skin, 0.0f, 0.0f, 1.0f + params.rosy_skin, 0.0f, 0.0f, 0.0f, 0.0f),
                      skin);
    frame.compressor = make_skin_compressor(make_sc_params(0.0f, params.even_skin, params.rot_skin, 0.0f,
                                                           0.2f + _fmaxf(params.even_skin - 1.0f, 0.0f), SINGLE_HUE),
                                            get_skin_vec_cylindrical(working).x);
    frame.pop = make_skin_pop(params.pop_skin, skin, working);
    return frame;
}

__DEVICE__ float3 skin_tool_pixel(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                  st_params_t params, skin_tool_frame_t frame) {
    const float3 input = make_float3(p_R, p_G, p_B);
    if (frame.identity) return input;

    // The hue distance from skin, from -π to π. A colour without chroma counts as hue 0, as in the cylindrical model.
    const float2 skin_ab = frame.skin_ab;
    float2 pixel_ab = chroma_ab(input);
    if (pixel_ab.x == 0.0f && pixel_ab.y == 0.0f) pixel_ab.x = 1.0f;
    const float hue_distance = arctan2f(skin_ab.x * pixel_ab.y - skin_ab.y * pixel_ab.x, dot(skin_ab, pixel_ab));
    const float rosy_mask = _exp2f(-powf2(2.0f * hue_distance / (PI / 1.5f)));
    const float radiant_mask = _exp2f(-powf2(2.0f * hue_distance / (PI / 2.0f)));

    // Radiant: a lift by the chroma along skin's direction. The mask reads the clamped colour; the gain lifts all.
    const float along_skin = dot(skin_ab, chroma_ab(_fmaxf(input, splat3(0.0f)))) / frame.skin_chroma;
    float3 color = input * _exp2f(8.0f * params.rad_skin * radiant_mask * smooth_relu(along_skin, 0.125f));

    if (frame.mixes) color = mixf3(color, mv_33_3(frame.mixer, color), rosy_mask);
    // Even and rotate, then pop.
    color = apply_skin_pop(apply_skin_compressor(color, frame.compressor), frame.pop);
    return mixf3(input, color, params.blend);
}

__DEVICE__ float3 skin_tool_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                      st_params_t params, color_space_t color_space) {
    return skin_tool_pixel(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params, skin_tool_setup(params, color_space));
}

#endif

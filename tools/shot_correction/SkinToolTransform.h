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
// at the chroma of `skin`, the reference skin colour in the colour space.
__DEVICE__ float3 skin_pop_around(float3 rgb, float pop, float3 skin, color_space_t color_space) {
    if (pop == 0.0f) return rgb;
    const float2 skin_ab = chroma_ab(skin), pixel_ab = chroma_ab(rgb);
    const float2 off_ray = get_closest_point_on_ray(skin_ab, pixel_ab) - pixel_ab;
    const float mask = _exp2f(-dot(off_ray, off_ray) / (dot(skin_ab, skin_ab) / 4.0f));

    // Channels in which skin is strong get a lower exponent.
    const float3 gamma = mixf(1.0f, 1.15f, pop) - 0.05f * pop * (skin / luminance(skin) - 1.0f);
    const float gain = mixf(1.0f, 1.2f, pop);
    const color_space_t log_space = make_color_space(color_space.primaries, TF_DI);
    float3 x = color_space_conversion(rgb, color_space, log_space, false);
    x = powff_f3(x, gamma) * gain;
    return mixf3(rgb, color_space_conversion(x, log_space, color_space, false), mask);
}

__DEVICE__ float3 skin_pop(float3 rgb, float pop, color_space_t color_space) {
    return skin_pop_around(rgb, pop, get_median_skin_chart_patch(color_space), color_space);
}

__DEVICE__ float3 skin_tool_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                      st_params_t params, color_space_t color_space) {
    const float3 input = make_float3(p_R, p_G, p_B);
    // At the neutral values every step is the identity.
    if (params.rad_skin == 0.0f && params.rosy_skin == 0.0f && params.even_skin == 0.0f && params.sat_skin == 1.0f &&
        params.pop_skin == 0.0f && params.rot_skin == 0.0f) {
        return input;
    }
    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);
    float3 color = input;

    // The hue distance from skin, from -π to π. A colour without chroma counts as hue 0, as in the cylindrical model.
    const float3 skin = get_median_skin_chart_patch(working);
    const float2 skin_ab = chroma_ab(skin);
    float2 pixel_ab = chroma_ab(input);
    if (pixel_ab.x == 0.0f && pixel_ab.y == 0.0f) pixel_ab.x = 1.0f;
    const float hue_distance = arctan2f(skin_ab.x * pixel_ab.y - skin_ab.y * pixel_ab.x, dot(skin_ab, pixel_ab));
    const float rosy_mask = _exp2f(-powf2(2.0f * hue_distance / (PI / 1.5f)));
    const float radiant_mask = _exp2f(-powf2(2.0f * hue_distance / (PI / 2.0f)));

    // Radiant: a lift by the chroma along skin's direction. The mask reads the clamped colour; the gain lifts all.
    const float along_skin = dot(skin_ab, chroma_ab(_fmaxf(input, splat3(0.0f)))) / _hypotf(skin_ab.x, skin_ab.y);
    color *= _exp2f(8.0f * params.rad_skin * radiant_mask * smooth_relu(along_skin, 0.125f));

    // Rosy and skin saturation, which leave every colour as it is at their neutral values.
    if (params.sat_skin != 1.0f || params.rosy_skin != 0.0f) {
        const sj_params_t juice =
            make_sj_params(params.sat_skin, 0.0f, 0.0f, 1.0f + params.rosy_skin, 0.0f, 0.0f, 0.0f, 0.0f);
        color = mixf3(color, skin_juice_mixer_around(color, juice, skin), rosy_mask);
    }

    // Even and rotate.
    color = skin_compressor_around(color,
                                   make_sc_params(0.0f, params.even_skin, params.rot_skin, 0.0f,
                                                  0.2f + _fmaxf(params.even_skin - 1.0f, 0.0f), SINGLE_HUE),
                                   get_skin_vec_cylindrical(working).x);

    color = skin_pop_around(color, params.pop_skin, skin, working);
    return mixf3(input, color, params.blend);
}

#endif

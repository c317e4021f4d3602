// Halation: the glow that light scattered back from the film base leaves around bright areas. One channel of a blurred
// copy of the frame is added back, tinted by the halation colour, and the sum is corrected so that an area without
// detail keeps its colour.
#ifndef HALATION_TRANSFORM_H
#define HALATION_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_color_ops.h"
#include "dctl_hsv.h"

// The light red of BT.709 at HSV hue 4 degrees, saturation 0.5 and value 1, as an HSV hue in other primaries.
__DEVICE__ float reference_halation_hue(color_space_t working) {
    const float3 red = hsv_to_rgb(make_float3(deg_to_rad(4.0f), 0.5f, 1.0f));
    return rgb_to_hsv(color_space_conversion(red, make_color_space(PRIMARIES_REC709, TF_LINEAR), working, true)).x;
}

// The same, looked up: a conversion matrix made for every pixel would cost more than all the rest of the glow.
__DEVICE__ float halation_reference_hue(color_space_t working) {
    switch (working.primaries) {
        case PRIMARIES_AP0: return 0.283164769f;
        case PRIMARIES_AP1: return 0.17808409f;
        case PRIMARIES_AWG3: return 0.105042234f;
        case PRIMARIES_AWG4: return 0.218434483f;
        case PRIMARIES_DWG: return 0.103832826f;
        case PRIMARIES_REC709: return 0.0698131025f;
        case PRIMARIES_REC2020: return 0.180585295f;
        case PRIMARIES_XYZ: return 0.584153593f;
        case PRIMARIES_XYZ_D65: return 0.567785621f;
        default: return reference_halation_hue(working);
    }
}

// What is the same for every pixel of the frame.
typedef struct {
    image_bounds_rect_t picture;
    float3 gains;    // of the glow in each channel
    float3 channel;  // the unit vector of the channel in which the halation colour is brightest
    float divisor;   // 1 + that channel's gain
} halation_frame_t;

__DEVICE__ halation_frame_t halation_frame(ha_params_t params, color_space_t color_space, int width, int height) {
    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);
    halation_frame_t frame;
    frame.picture = get_image_bounds(width, height, params.active_aspect_ratio);
    const float gain = _exp2f(mixf(-9.0f, -1.0f, _clampf(params.intensity, 0.0f, 2.0f)));
    const float reference_hue = halation_reference_hue(working);
    const float hue = mod(deg_to_rad(params.hue) + reference_hue, 2.0f * PI);
    frame.gains = gain * hsv_to_rgb(make_float3(hue, params.sat, 1.0f));

    // The channel in which the halation colour is brightest, where its gain is the whole gain.
    if (hue >= 0.0f && hue <= PI / 3.0f) {
        frame.channel = make_float3(1.0f, 0.0f, 0.0f);
    } else if (hue >= PI / 3.0f && hue <= PI) {
        frame.channel = make_float3(0.0f, 1.0f, 0.0f);
    } else if (hue >= PI && hue <= 5.0f * PI / 3.0f) {
        frame.channel = make_float3(0.0f, 0.0f, 1.0f);
    } else {
        frame.channel = make_float3(1.0f, 0.0f, 0.0f);
    }
    frame.divisor = 1.0f + dot_product(frame.gains, frame.channel);
    return frame;
}

__DEVICE__ float3 halation_pixel(int p_Width, int p_Height, int p_X, int p_Y, float3 input_rgb, float3 blurred_rgb,
                                 ha_params_t params, halation_frame_t frame) {
    if (!is_inside_bounds(frame.picture, p_X, p_Y)) return input_rgb;
    // The glow is M · c for M = I + gains · channelᵀ, and undoing M after adding it leaves a pixel that equals its
    // blur as it was. M⁻¹ is I − gains · channelᵀ / (1 + the channel's gain), which is never 0.
    const float own = dot_product(input_rgb, frame.channel), blurred = dot_product(blurred_rgb, frame.channel);
    return input_rgb + frame.gains * ((blurred - own) / frame.divisor);
}

__DEVICE__ float3 halation_transform(int p_Width, int p_Height, int p_X, int p_Y, float3 input_rgb, float3 blurred_rgb,
                                     ha_params_t params, color_space_t color_space) {
    return halation_pixel(p_Width, p_Height, p_X, p_Y, input_rgb, blurred_rgb, params,
                          halation_frame(params, color_space, p_Width, p_Height));
}

#endif

// Tints the highlights towards a hue, or away from it, and keeps their brightness.
#ifndef HIGHLIGHT_TONE_TRANSFORM_H
#define HIGHLIGHT_TONE_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_hsv.h"
#include "lum_qualifier.h"

// The highlights' ramp, centred on the threshold, and the gain towards the hue: the same for every pixel.
typedef struct {
    lum_ramp_t ramp;
    float3 gain;
} highlight_tone_frame_t;

__DEVICE__ highlight_tone_frame_t highlight_tone_setup(ht_params_t params, color_space_t color_space) {
    highlight_tone_frame_t frame;
    frame.ramp =
        make_highlights_ramp(params.highlight_threshold + 0.5f * params.highlight_falloff, params.highlight_falloff);
    // The hue is chosen among Rec.709 colours, whatever the working primaries.
    const float3 target = color_space_conversion(hsv_to_rgb(make_float3(deg_to_rad(params.hue), 1.0f, 1.0f)),
                                                 make_color_space(PRIMARIES_REC709, TF_LINEAR),
                                                 make_color_space(color_space.primaries, TF_LINEAR), true);
    const float hue = rgb_to_hsv(target).x + (params.strength < 0.0f ? PI : 0.0f);
    frame.gain = mixf3(splat3(1.0f), hsv_to_rgb(make_float3(hue, 1.0f, 1.0f)), _fabs(params.strength));
    return frame;
}

__DEVICE__ float3 highlight_tone_pixel(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                       ht_params_t params, highlight_tone_frame_t frame) {
    const float3 c = make_float3(p_R, p_G, p_B);
    const float before = compute_norm(c, NORM_MODE_MEAN);
    const float amount = params.blend * smoothstep1(0.0f, 1.0f, lum_ramp_at(before, frame.ramp));
    if (amount == 0.0f) return c;

    float3 toned = c * frame.gain;
    const float after = compute_norm(toned, NORM_MODE_MEAN);
    if (after > 0.0f) toned *= before / after;
    return mixf3(c, toned, amount);
}

__DEVICE__ float3 highlight_tone_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                           ht_params_t params, color_space_t color_space) {
    return highlight_tone_pixel(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params,
                                highlight_tone_setup(params, color_space));
}

#endif

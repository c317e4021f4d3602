// Tints the highlights towards a hue, or away from it, and keeps their brightness.
#ifndef HIGHLIGHT_TONE_TRANSFORM_H
#define HIGHLIGHT_TONE_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_hsv.h"
#include "lum_qualifier.h"

__DEVICE__ float3 highlight_tone_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                           ht_params_t params, color_space_t color_space) {
    const float3 c = make_float3(p_R, p_G, p_B);
    // The ramp is centred on the threshold.
    const float mask = highlights_qualifier(c, params.highlight_threshold + 0.5f * params.highlight_falloff,
                                            params.highlight_falloff, NORM_MODE_MEAN);
    const float amount = params.blend * mask;
    if (amount == 0.0f) return c;

    // The hue is chosen among Rec.709 colours, whatever the working primaries.
    const float3 target = color_space_conversion(hsv_to_rgb(make_float3(deg_to_rad(params.hue), 1.0f, 1.0f)),
                                                 make_color_space(PRIMARIES_REC709, TF_LINEAR),
                                                 make_color_space(color_space.primaries, TF_LINEAR), true);
    const float hue = rgb_to_hsv(target).x + (params.strength < 0.0f ? PI : 0.0f);
    const float3 gain = mixf3(splat3(1.0f), hsv_to_rgb(make_float3(hue, 1.0f, 1.0f)), _fabs(params.strength));

    const float before = compute_norm(c, NORM_MODE_MEAN);
    float3 toned = c * gain;
    const float after = compute_norm(toned, NORM_MODE_MEAN);
    if (after > 0.0f) toned *= before / after;
    return mixf3(c, toned, amount);
}

#endif

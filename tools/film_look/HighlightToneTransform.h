// Tints the highlights towards a hue, or away from it, and keeps their brightness.
#ifndef HIGHLIGHT_TONE_TRANSFORM_H
#define HIGHLIGHT_TONE_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_hsv.h"
#include "lum_qualifier.h"

// The highlights' ramp, centred on the threshold, and the gain towards the hue: the same for every pixel.
typedef struct {
    // Runs from half the fall-off below the threshold to half above it: a threshold of 1 stop and
    // a fall-off of 2 give 0.18 to 0.72.
    lum_ramp_t ramp;
    float3 gain;
} highlight_tone_frame_t;

// Depends on nothing but the parameters and the working primaries, so one result serves a whole
// frame until either changes.
__DEVICE__ highlight_tone_frame_t highlight_tone_setup(ht_params_t params, color_space_t color_space) {
    highlight_tone_frame_t frame;
    frame.ramp =
        make_highlights_ramp(params.highlight_threshold + 0.5f * params.highlight_falloff, params.highlight_falloff);
    // The hue is chosen among Rec.709 colours, whatever the working primaries.
    const float3 target = color_space_conversion(hsv_to_rgb(make_float3(deg_to_rad(params.hue), 1.0f, 1.0f)),
                                                 make_color_space(PRIMARIES_REC709, TF_LINEAR),
                                                 make_color_space(color_space.primaries, TF_LINEAR), true);
    // The conversion can move the hue, so it is measured again in the working primaries. A
    // negative strength takes the opposite hue, half a circle away.
    const float hue = rgb_to_hsv(target).x + (params.strength < 0.0f ? PI : 0.0f);
    // A red hue gives (1, 0.8, 0.8) at strength 0.2 and (0.8, 1, 1) at -0.2; strength 0 gives 1
    // throughout.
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
    // Both sides of the mix below then have the same mean, so brightness holds at any amount. Pure
    // blue under a full red gain turns black and has no mean to divide by.
    if (after > 0.0f) toned *= before / after;
    return mixf3(c, toned, amount);
}

#if defined(__PIXEL_LANES__)
// highlight_tone_pixel for eight pixels, a step at a time as it takes them.
__DEVICE__ void highlight_tone_lanes(__PRIVATE__ pixel_lanes_t* pixels, ht_params_t params,
                                     highlight_tone_frame_t frame) {
    const float8 r = pixels->r, g = pixels->g, b = pixels->b;
    const float8 before = (r + g + b) / 3.0f;
    const lum_ramp_t ramp = frame.ramp;
    float8 along = (_log2f(_fmaxf(before, 0.0f)) - ramp.log_low) / ramp.log_span;
    along = ramp.high > ramp.low ? along : (float8)(0.0f);
    // The last select wins, so these tests run in the reverse order of lum_ramp_at. The lower one
    // also replaces the negative infinity that the logarithm gives at black.
    along = select(along, (float8)(1.0f), before > ramp.high);
    along = select(along, (float8)(0.0f), before < ramp.low);
    const float8 a = _clampf(along, 0.0f, 1.0f);
    // smoothstep1 from 0 to 1, whose mix gives its ease exactly.
    const float8 amount = params.blend * (a * a * a * (a * (6.0f * a - 15.0f) + 10.0f));

    float8 tr = r * frame.gain.x, tg = g * frame.gain.y, tb = b * frame.gain.z;
    const float8 after = (tr + tg + tb) / 3.0f;
    const int8 brightens = after > 0.0f;
    // Every lane divides, even where the mean is 0; the selects drop those quotients.
    const float8 keep = before / after;
    tr = select(tr, tr * keep, brightens);
    tg = select(tg, tg * keep, brightens);
    tb = select(tb, tb * keep, brightens);
    // Stands in for the early return of highlight_tone_pixel: an infinite toned value times 0
    // would be NaN, so the input itself is taken.
    const int8 untouched = amount == 0.0f;
    pixels->r = select(r * (1.0f - amount) + tr * amount, r, untouched);
    pixels->g = select(g * (1.0f - amount) + tg * amount, g, untouched);
    pixels->b = select(b * (1.0f - amount) + tb * amount, b, untouched);
}
#endif

// Repeats the setup on each call; a loop over a frame can run it once and call
// highlight_tone_pixel.
__DEVICE__ float3 highlight_tone_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                           ht_params_t params, color_space_t color_space) {
    return highlight_tone_pixel(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params,
                                highlight_tone_setup(params, color_space));
}

#endif

// Selects the colours around a target hue, given in BT.709 terms, and changes their exposure, saturation and local
// contrast; then turns the target hue.
#ifndef DCTL_SECTOR_ADJUSTER_H
#define DCTL_SECTOR_ADJUSTER_H

#include "color_spaces.h"
#include "dctl_color_ops.h"
#include "dctl_cylindrical.h"
#include "dctl_hvh.h"

// What the adjustment of a sector needs that is the same for every pixel. Hues in radians; factors are the identity
// at 1, exposure in stops and the hue turn at 0.
typedef struct {
    bool identity;  // Each step is the identity.
    float exposure_adjustment, saturation_adjustment, contrast_adjustment, pivot_stops, contrast_width_stops;
    float hue_adjustment;
    float2 target_ab, target_direction;
    control_params_t turn;
} sector_frame_t;

__DEVICE__ sector_frame_t make_sector_frame(float target_hue, float target_sat, float falloff,
                                            float exposure_adjustment, float saturation_adjustment,
                                            float contrast_adjustment, float pivot_stops, float contrast_width_stops,
                                            float hue_adjustment, color_space_t color_space) {
    sector_frame_t frame;
    frame.identity = exposure_adjustment == 0.0f && saturation_adjustment == 1.0f && contrast_adjustment == 1.0f &&
                     hue_adjustment == 0.0f;
    frame.exposure_adjustment = exposure_adjustment;
    frame.saturation_adjustment = saturation_adjustment;
    frame.contrast_adjustment = contrast_adjustment;
    frame.pivot_stops = pivot_stops;
    frame.contrast_width_stops = contrast_width_stops;
    frame.hue_adjustment = hue_adjustment;
    const float3 target = color_space_conversion(cylindrical_to_rgb(make_float3(target_hue, target_sat, 0.18f)),
                                                 make_color_space(PRIMARIES_REC709, TF_LINEAR), color_space, true);
    const float3 target_ab = rgb_to_cylindrical_ab(target);
    frame.target_ab = make_float2(target_ab.y, target_ab.z);
    frame.target_direction = frame.target_ab / _hypotf(frame.target_ab.x, frame.target_ab.y);
    frame.turn = make_control_params(cylindrical_hue(target), 1.0f, hue_adjustment, falloff, falloff, 1.0f);
    return frame;
}

__DEVICE__ float3 sector_adjust_pixel(float3 in, sector_frame_t frame) {
    if (frame.identity) return in;
    const float3 pixel_ab = rgb_to_cylindrical_ab(_fmaxf(in, splat3(0.0f)));
    const float2 a_p = make_float2(pixel_ab.y, pixel_ab.z), a_t = frame.target_ab;

    // Neutrals lie 0.3 / 1.3 of the way into the selection.
    const float mask = qualify_half_ab(a_p, -0.3f * a_t, a_t);
    const float directional_chroma = smoothed_nonnegative_dot_product_2d(a_p, frame.target_direction);

    // The cylindrical saturation is the colour's distance from its mean over the mean, so it stays as the contrast
    // moves the mean. Working on that distance keeps the chroma of a colour whose mean is 0, which the cylindrical
    // model loses.
    const float3 exposed = in * _exp2f(frame.exposure_adjustment * directional_chroma);
    const float mean = compute_norm(exposed, NORM_MODE_MEAN);
    const float contrasted =
        frame.contrast_adjustment == 1.0f
            ? mean
            : localized_contrast_bump(mean, frame.contrast_adjustment, frame.pivot_stops, frame.contrast_width_stops);
    const float scale = frame.saturation_adjustment * (mean > 0.0f ? contrasted / mean : 1.0f);
    float3 color = mixf3(in, contrasted + (exposed - mean) * scale, mask);

    // The target hue turns by the adjustment, and the hues around it with it.
    if (frame.hue_adjustment != 0.0f)
        color = turn_hue(color, single_hue_v_hue_shift(cylindrical_hue(color), frame.turn));
    return color;
}

__DEVICE__ float3 sector_adjustment(float3 in, float target_hue, float target_sat, float falloff,
                                    float exposure_adjustment, float saturation_adjustment, float contrast_adjustment,
                                    float pivot_stops, float contrast_width_stops, float hue_adjustment,
                                    color_space_t color_space) {
    return sector_adjust_pixel(
        in, make_sector_frame(target_hue, target_sat, falloff, exposure_adjustment, saturation_adjustment,
                              contrast_adjustment, pivot_stops, contrast_width_stops, hue_adjustment, color_space));
}

// A sky or foliage tool: the adjuster with its own contrast pivot and width. Depth darkens and saturates the
// selection at once.
__DEVICE__ sector_frame_t sector_tool_setup(sk_params_t params, float pivot_stops, float contrast_width_stops,
                                            color_space_t color_space) {
    return make_sector_frame(deg_to_rad(params.target_hue), params.target_saturation, params.falloff,
                             params.exposure - 3.0f * params.depth, params.saturation + 0.5f * params.depth,
                             params.contrast, pivot_stops, contrast_width_stops, deg_to_rad(params.hue),
                             make_color_space(color_space.primaries, TF_LINEAR));
}

__DEVICE__ float3 sector_tool_pixel(float3 input, sk_params_t params, sector_frame_t frame) {
    return mixf3(input, sector_adjust_pixel(input, frame), params.blend);
}

#endif

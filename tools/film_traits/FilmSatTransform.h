// Film saturation: colourfulness reshaped by brightness. Shadows keep their darkest channel, midtones follow a
// saturation curve steered by the reference skin colour, highlights are scaled; a limiter caps the result.
#ifndef FILM_SAT_TRANSFORM_H
#define FILM_SAT_TRANSFORM_H

#include "dctl_color_ops.h"
#include "dctl_skin_indicator.h"
#include "dctl_spline.h"

// Each channel's distance above the smallest one, scaled.
__DEVICE__ float3 film_sat_shadows(float3 rgb, float amount) {
    const float lowest = _fminf(rgb.x, _fminf(rgb.y, rgb.z));
    return (rgb - lowest) * amount + lowest;
}

// The identity line bent through a control point at the reference saturation times `mid_sat_x`, and continued from
// there as the straight line through (π/2, π/2).
__DEVICE__ float film_sat_midtone_curve(float saturation, float reference_saturation, fs_params_t params) {
    const float quarter_turn = PI / 2.0f;
    const float x = reference_saturation * params.mid_sat_x;
    const float2 control = make_float2(x, _fminf(params.midtone_mid_sat_output * x, quarter_turn));
    const float y = clamp_slope_low(control, make_float2(0.0f, 0.0f), 0.4f);
    const float slope = (quarter_turn - y) / (quarter_turn - x);
    return cubic_spline_dp_dp(saturation, 1.0f, make_float2(0.0f, 0.0f), slope, make_float2(x, y), true);
}

// The weights of the shadow, midtone and highlight colours, which sum to 1.
__DEVICE__ float3 film_sat_band_weights(float mean, fs_params_t params) {
    // A mean of 0 or below has no brightness in stops: it counts as deep shadow, so black stays black.
    if (mean <= 0.0f) return make_float3(1.0f, 0.0f, 0.0f);
    const float stops = _log2f(mean), mid_grey = _log2f(0.18f);
    const float shadow = mid_grey + params.shadow_position, highlight = mid_grey + params.highlight_position;
    const float in_shadow = smoothstep2(1.0f, 0.0f, (stops - shadow) / (mid_grey - shadow));
    const float in_highlight = smoothstep2(0.0f, 1.0f, (stops - mid_grey) / (highlight - mid_grey));
    return make_float3(in_shadow, 1.0f - in_shadow - in_highlight, in_highlight);
}

__DEVICE__ float3 film_sat_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                     fs_params_t params, color_space_t color_space) {
    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);
    const float reference_saturation = get_skin_vec_spherical(working).y;
    const float3 rgb = make_float3(p_R, p_G, p_B);
    const float3 spherical = rgb_to_spherical(rgb);

    const float3 shadows = film_sat_shadows(rgb, params.shadow_max_sat_output);
    const float midtone_saturation = film_sat_midtone_curve(spherical.y, reference_saturation, params);
    const float3 midtones = spherical_to_rgb(make_float3(spherical.x, midtone_saturation, spherical.z));
    const float3 highlights =
        spherical_to_rgb(make_float3(spherical.x, spherical.y * params.highlight_max_sat_output, spherical.z));

    const float3 weights = film_sat_band_weights((rgb.x + rgb.y + rgb.z) / 3.0f, params);
    float3 graded = weights.x * shadows + weights.y * midtones + weights.z * highlights;
    // A limit of 1 maps every saturation to itself.
    if (params.saturation_cap != 1.0f) graded = limit_saturation(graded, PI, params.saturation_cap * PI);
    return mixf3(rgb, graded, params.blend);
}

#endif

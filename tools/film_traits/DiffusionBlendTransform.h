// Mixes the frame convolved with the diffusion's spread back into the frame, and draws the fall-off curve on request.
#ifndef DIFFUSION_BLEND_TRANSFORM_H
#define DIFFUSION_BLEND_TRANSFORM_H

#include "dctl_color_ops.h"
#include "dctl_hsmin.h"
#include "dctl_psf.h"

__DEVICE__ float3 diffusion_blend_transform(int p_Width, int p_Height, int p_X, int p_Y, float3 input_rgb,
                                            float4 blur_rgba, df_params_t params, color_space_t color_space) {
    if (!is_inside_bounds(get_image_bounds(p_Width, p_Height, params.active_aspect_ratio), p_X, p_Y)) return input_rgb;

    // Doubling the saturation of the minimum-based model keeps the smallest channel where it was.
    float3 boosted = blur_rgba.xyz;
    if (params.saturation_boost) {
        float3 hsmin = rgb_to_hsmin(boosted);
        hsmin.y *= 2.0f;
        boosted = hsmin_to_rgb(hsmin);
    }
    const float4 diffused = make_float4(boosted.x, boosted.y, boosted.z, blur_rgba.w);
    float4 out =
        mixf4(make_float4(input_rgb.x, input_rgb.y, input_rgb.z, 1.0f), diffused, params.base_strength * 0.10f);

    if (params.draw_falloff) {
        // One decade of spread per tenth of the picture's height, inside a band of 2.40 at most.
        const float2 chart = scale_inputs_for_charts(p_Width, p_Height, p_X, p_Y, params.active_aspect_ratio);
        const float y =
            1.0f - (params.active_aspect_ratio < 2.40f ? scale_inputs_for_charts(p_Width, p_Height, p_X, p_Y, 2.40f).y
                                                       : chart.y);
        const float curve = _log10f(compute_diffusion_psf(chart.x * params.image_width, params)) / 10.0f + 1.0f;
        if (_fabs(y - curve) < 0.002f) out = make_float4(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return make_float3(out.x, out.y, out.z);
}

#endif

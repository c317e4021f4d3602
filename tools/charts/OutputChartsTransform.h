// False-colour overlays on the finished picture, each but one with its legend at the left.
#ifndef OUTPUT_CHARTS_TRANSFORM_H
#define OUTPUT_CHARTS_TRANSFORM_H

#include "dctl_false_color.h"
#include "dctl_negatives_indicator.h"
#include "dctl_skin_indicator.h"
#include "sat_false_color.h"

// Near-neutral pixels, black included, turn orange.
__DEVICE__ float3 highlight_neutrals(float3 rgb, color_space_t working) {
    const float3 rec709 = color_space_conversion(rgb, working, make_color_space(PRIMARIES_REC709, TF_LINEAR), true);
    return rgb_to_cylindrical(rec709).y < 0.05f ? cylindrical_to_rgb(make_float3(PI / 6.0f, 0.75f, 0.18f)) : rgb;
}

// A pixel that is not a number has no share to mix, so it shows its overlay colour whole.
__DEVICE__ float3 blend_overlay(float3 in, float3 overlay, float blend) {
    if (blend <= 0.0f) return in;
    const bool finite = isfinite(in.x) && isfinite(in.y) && isfinite(in.z);
    return finite ? mixf3(in, overlay, blend) : overlay;
}

__DEVICE__ float3 output_charts_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                          oc_params_t params, color_space_t color_space) {
    const float3 in = make_float3(p_R, p_G, p_B);
    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);
    const float aspect = params.active_aspect_ratio;

    // Legends stand in the picture's own rectangle, and span the height of a 2.40 band of it at most.
    const bool legends = !params.hide_legends && (p_Width > 600 || p_Height > 600) &&
                         is_inside_bounds(get_image_bounds(p_Width, p_Height, aspect), p_X, p_Y);
    float2 position = scale_inputs_for_charts(p_Width, p_Height, p_X, p_Y, aspect);
    if (aspect < 2.40f) position.y = scale_inputs_for_charts(p_Width, p_Height, p_X, p_Y, 2.40f).y;
    const float x = legends ? position.x : -1.0f, y = position.y;

    float3 c = in;
    switch (params.false_color_type) {
        case FALSE_COLOR_HIGHLIGHT_NEUTRALS: c = highlight_neutrals(in, working); break;
        case FALSE_COLOR_SAT:
            c = sat_false_color_legend(x, y, aspect, saturation_false_color_indicator(in, working), working);
            break;
        case FALSE_COLOR_EXPOSURE:
            if (color_space.transfer_function == TF_REC709_OETF) {
                const float3 code_values = color_space_conversion(in, working, color_space, true);
                c = rec709_false_color_legend(x, y, aspect, rec709_false_color_indicator(code_values));
            } else {
                c = false_color_legend(x, y, aspect, false_color_indicator(in));
            }
            break;
        case FALSE_COLOR_NEGATIVES_INDICATOR:
            c = negatives_indicator_legend(x, y, aspect, negatives_indicator(in, in));
            break;
        case FALSE_COLOR_SKIN_HUE_INDICATOR:
            c = skin_indicator_legend(x, y, aspect, skin_tone_indicator(in, working), working);
            break;
        default: break;
    }
    return blend_overlay(in, c, params.blend);
}

#endif

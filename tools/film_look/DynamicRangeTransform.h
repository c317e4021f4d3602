// Raises the shadows and lowers the highlights through their blurred masks, so that the gain varies smoothly across the
// picture. All three channels take one gain, which keeps their ratios.
#ifndef DYNAMIC_RANGE_TRANSFORM_H
#define DYNAMIC_RANGE_TRANSFORM_H

#include "dctl_color_ops.h"

__DEVICE__ float3 dynamic_range_transform(int p_Width, int p_Height, int p_X, int p_Y, float3 input_rgb,
                                          float shadows_mask, float highlights_mask, dr_params_t params,
                                          color_space_t color_space) {
    if (!is_inside_bounds(get_image_bounds(p_Width, p_Height, params.active_aspect_ratio), p_X, p_Y)) return input_rgb;
    const float gain = _exp2f(params.highlight_stops * highlights_mask) * _exp2f(params.shadow_stops * shadows_mask);
    return mixf3(input_rgb, input_rgb * gain, params.blend);
}

#endif

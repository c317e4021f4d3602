// The shadow and highlight masks of dynamic range, before they are blurred.
#ifndef DYNAMIC_RANGE_MASK_TRANSFORM_H
#define DYNAMIC_RANGE_MASK_TRANSFORM_H

#include "lum_qualifier.h"

// Each ramp is three stops wide whatever mask_feathering_stops holds.
#define DYNAMIC_RANGE_FEATHERING_STOPS 3.0f

// (shadow mask, highlight mask, 0). The zones widen with their gains: the thresholds move by the stops given.
__DEVICE__ float3 dynamic_range_mask_transform(int p_Width, int p_Height, int p_X, int p_Y, float3 input_rgb,
                                               dr_params_t params, color_space_t color_space) {
    const float3 c = _fmaxf(input_rgb, splat3(0.0f));
    const float feathering = DYNAMIC_RANGE_FEATHERING_STOPS;
    const float highlights = params.highlight_cutoff + params.highlight_stops;
    const float shadows = params.shadow_cutoff + params.shadow_stops;
    return make_float3(shadows_qualifier(c, shadows - feathering / 2.0f, feathering, NORM_MODE_MEAN),
                       highlights_qualifier(c, highlights + feathering / 2.0f, feathering, NORM_MODE_MEAN), 0.0f);
}

#endif

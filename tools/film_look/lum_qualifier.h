// Masks by brightness: where a colour's norm lies on a ramp that is a number of stops wide, measured from mid grey.
#ifndef DCTL_LUM_QUALIFIER_H
#define DCTL_LUM_QUALIFIER_H

#include "dctl_math.h"

// How far n has come from `low` to `high`, in stops: 0 at and below `low`, 1 above `high`. A ramp without width is a
// step, and n on it has not yet passed it.
__DEVICE__ float lum_ramp(float n, float low, float high) {
    if (n < low) return 0.0f;
    if (n > high) return 1.0f;
    if (!(high > low)) return 0.0f;
    return (_log2f(_fmaxf(n, 0.0f)) - _log2f(low)) / (_log2f(high) - _log2f(low));
}

// 0 at `feathering_stops` below `min_stops_above_mid_gray` and darker, 1 at it and brighter.
__DEVICE__ float highlights_qualifier(float3 input_lin, float min_stops_above_mid_gray, float feathering_stops,
                                      norm_mode_e norm_mode) {
    const float n = compute_norm(input_lin, norm_mode);
    const float low = 0.18f * _exp2f(min_stops_above_mid_gray - feathering_stops);
    const float high = 0.18f * _exp2f(min_stops_above_mid_gray);
    return smoothstep1(0.0f, 1.0f, lum_ramp(n, low, high));
}

// 1 at `min_stops_above_mid_gray` and darker, 0 at `feathering_stops` above it and brighter.
__DEVICE__ float shadows_qualifier(float3 input_lin, float min_stops_above_mid_gray, float feathering_stops,
                                   norm_mode_e norm_mode) {
    const float n = compute_norm(input_lin, norm_mode);
    const float low = 0.18f * _exp2f(min_stops_above_mid_gray);
    const float high = 0.18f * _exp2f(min_stops_above_mid_gray + feathering_stops);
    return smoothstep1(1.0f, 0.0f, lum_ramp(n, low, high));
}

#endif

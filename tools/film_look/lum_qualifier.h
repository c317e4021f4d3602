// Masks by brightness: where a colour's norm lies on a ramp that is a number of stops wide, measured from mid grey.
#ifndef DCTL_LUM_QUALIFIER_H
#define DCTL_LUM_QUALIFIER_H

#include "dctl_math.h"

// A ramp from `low` to `high`, with the logarithms that every value on it needs.
typedef struct {
    float low, high, log_low, log_span;
} lum_ramp_t;

__DEVICE__ lum_ramp_t make_lum_ramp(float low, float high) {
    const lum_ramp_t ramp = {low, high, _log2f(low), _log2f(high) - _log2f(low)};
    return ramp;
}

// How far n has come from `low` to `high`, in stops: 0 at and below `low`, 1 above `high`. A ramp without width is a
// step, and n on it has not yet passed it.
__DEVICE__ float lum_ramp_at(float n, lum_ramp_t ramp) {
    if (n < ramp.low) return 0.0f;
    if (n > ramp.high) return 1.0f;
    if (!(ramp.high > ramp.low)) return 0.0f;
    return (_log2f(_fmaxf(n, 0.0f)) - ramp.log_low) / ramp.log_span;
}

__DEVICE__ float lum_ramp(float n, float low, float high) { return lum_ramp_at(n, make_lum_ramp(low, high)); }

// The ramp of highlights_qualifier.
__DEVICE__ lum_ramp_t make_highlights_ramp(float min_stops_above_mid_gray, float feathering_stops) {
    return make_lum_ramp(0.18f * _exp2f(min_stops_above_mid_gray - feathering_stops),
                         0.18f * _exp2f(min_stops_above_mid_gray));
}

// 0 at `feathering_stops` below `min_stops_above_mid_gray` and darker, 1 at it and brighter.
__DEVICE__ float highlights_qualifier(float3 input_lin, float min_stops_above_mid_gray, float feathering_stops,
                                      norm_mode_e norm_mode) {
    return smoothstep1(0.0f, 1.0f,
                       lum_ramp_at(compute_norm(input_lin, norm_mode),
                                   make_highlights_ramp(min_stops_above_mid_gray, feathering_stops)));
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

// Film-like tone curves, one per channel, built in DaVinci Intermediate code values from five zones: blacks,
// undertones, midtones, highlights and whites. The channels share the knots' positions and differ in their targets, so
// the three curves are worked out side by side, one channel in each lane of a float3.
#ifndef CURVES_TRANSFORM_H
#define CURVES_TRANSFORM_H

#include "color_spaces.h"
#include "dctl_color_ops.h"
#include "dctl_spline.h"

#define CURVES_MID_GRAY 0.18f
#define CURVES_STOPS_BUFFER 1.0f  // The room that the knots keep between each other, in stops.
#define CURVES_MIN_SLOPE 0.5f
#define CURVES_PLOT_HALF_WIDTH 0.002f

// One channel's adjustments in scene terms.
typedef struct {
    float black_offset;  // Nits.
    float undertones_adjustment_stops;
    float gamma_adjustment;  // The exponent is 1 plus this.
    float highlights_adjustment_stops;
    float white_output_stops;
} scene_curve_params_t;

// The knots' positions, which the three channels share.
typedef struct {
    transfer_function_e transfer_function;
    float black_point;  // Linear.
    float undertones_center_stops;
    float lin_mid_gray;
    float highlights_center_stops;
    float white_input_nits;
} scene_curve_base_params_t;

typedef struct {
    scene_curve_params_t r_params, g_params, b_params;
    scene_curve_base_params_t base_params;
} agg_scene_curve_params_t;

// The three curves in code values. A float3 holds one value per channel; positions are shared.
typedef struct {
    transfer_function_e transfer_function;
    float3 undertones_adjustment;
    float undertones_center;
    float3 highlights_adjustment;
    float highlights_center;
    float3 blacks_adjustment;
    float black_point;
    float log_mid_gray;
    float lin_mid_gray;  // Linear.
    float3 gamma;        // The exponent itself.
    float3 whites_adjustment;
    float white_point;
} log_curve_params_t;

__DEVICE__ scene_curve_params_t make_scene_curve_params(float black_offset, float undertones, float gamma,
                                                        float highlights, float whites) {
    const scene_curve_params_t params = {black_offset, undertones, gamma, highlights, whites};
    return params;
}

// Each channel's adjustment of a zone is the luminance slider's plus the channel's own.
__DEVICE__ agg_scene_curve_params_t make_agg_scene_curve_params(cu_params_t p) {
    agg_scene_curve_params_t agg;
    agg.r_params = make_scene_curve_params(p.lum_blacks + p.red_blacks, p.lum_undertones + p.red_undertones,
                                           p.lum_gamma + p.red_gamma, p.lum_highlights + p.red_highlights,
                                           p.lum_whites + p.red_whites);
    agg.g_params = make_scene_curve_params(p.lum_blacks + p.green_blacks, p.lum_undertones + p.green_undertones,
                                           p.lum_gamma + p.green_gamma, p.lum_highlights + p.green_highlights,
                                           p.lum_whites + p.green_whites);
    agg.b_params = make_scene_curve_params(p.lum_blacks + p.blue_blacks, p.lum_undertones + p.blue_undertones,
                                           p.lum_gamma + p.blue_gamma, p.lum_highlights + p.blue_highlights,
                                           p.lum_whites + p.blue_whites);
    const scene_curve_base_params_t base = {
        TF_DI, 0.0f, p.undertones_center, CURVES_MID_GRAY, p.highlights_center, p.white_point};
    agg.base_params = base;
    return agg;
}

// Keeps the undertones knot at least a stop below mid grey and the highlights knot a stop above it, and the white two
// stops above the highlights knot.
__DEVICE__ scene_curve_base_params_t limit_base_params(scene_curve_base_params_t base) {
    const float lowest = _log2f(_fmaxf(base.black_point, 1e-8f) / base.lin_mid_gray) + CURVES_STOPS_BUFFER;
    base.undertones_center_stops = _clampf(base.undertones_center_stops, lowest, -CURVES_STOPS_BUFFER);
    base.highlights_center_stops = _fmaxf(base.highlights_center_stops, CURVES_STOPS_BUFFER);
    const float white_stops = _fmaxf(_log2f(base.white_input_nits / 100.0f / base.lin_mid_gray),
                                     base.highlights_center_stops + 2.0f * CURVES_STOPS_BUFFER);
    base.white_input_nits = _exp2f(white_stops) * base.lin_mid_gray * 100.0f;
    return base;
}

// Positions that several knots share go through the encoding together, three at a time.
__DEVICE__ log_curve_params_t scene_params_to_log_params(agg_scene_curve_params_t agg) {
    const scene_curve_params_t r = agg.r_params, g = agg.g_params, b = agg.b_params;
    const scene_curve_base_params_t base = agg.base_params;
    const transfer_function_e tf = base.transfer_function;
    const float white = base.white_input_nits / 100.0f;
    const float3 centres =
        base.lin_mid_gray * _exp2f(make_float3(base.undertones_center_stops, base.highlights_center_stops, 0.0f));
    const float3 positions = linear_to_log_f3(make_float3(centres.x, centres.y, white), tf);
    const float3 fixed = linear_to_log_f3(make_float3(base.black_point, base.lin_mid_gray, 0.0f), tf);
    const float3 undertones_stops =
        make_float3(r.undertones_adjustment_stops, g.undertones_adjustment_stops, b.undertones_adjustment_stops);
    const float3 highlights_stops =
        make_float3(r.highlights_adjustment_stops, g.highlights_adjustment_stops, b.highlights_adjustment_stops);
    const float3 black_offset = make_float3(r.black_offset, g.black_offset, b.black_offset);
    const float3 whites_stops = make_float3(r.white_output_stops, g.white_output_stops, b.white_output_stops);

    log_curve_params_t curve;
    curve.transfer_function = tf;
    curve.undertones_center = positions.x;
    curve.undertones_adjustment = linear_to_log_f3(centres.x * _exp2f(undertones_stops), tf);
    curve.highlights_center = positions.y;
    curve.highlights_adjustment = linear_to_log_f3(centres.y * _exp2f(highlights_stops), tf);
    curve.black_point = fixed.x;
    curve.blacks_adjustment = linear_to_log_f3(base.black_point + black_offset / 100.0f, tf);
    curve.log_mid_gray = fixed.y;
    curve.lin_mid_gray = base.lin_mid_gray;
    curve.gamma = 1.0f + make_float3(r.gamma_adjustment, g.gamma_adjustment, b.gamma_adjustment);
    curve.white_point = positions.z;
    curve.whites_adjustment = linear_to_log_f3(white * _exp2f(whites_stops), tf);
    return curve;
}

// clamp_slope and clamp_slope_low of each lane's y at one x.
__DEVICE__ float3 clamp_slope_lanes(float x, float3 y, float2 lo, float2 hi, float slope_bottom, float slope_top) {
    return make_float3(clamp_slope(make_float2(x, y.x), lo, hi, slope_bottom, slope_top),
                       clamp_slope(make_float2(x, y.y), lo, hi, slope_bottom, slope_top),
                       clamp_slope(make_float2(x, y.z), lo, hi, slope_bottom, slope_top));
}

__DEVICE__ float3 clamp_slope_low_lanes(float x, float3 y, float2 lo, float slope_bottom) {
    return make_float3(clamp_slope_low(make_float2(x, y.x), lo, slope_bottom),
                       clamp_slope_low(make_float2(x, y.y), lo, slope_bottom),
                       clamp_slope_low(make_float2(x, y.z), lo, slope_bottom));
}

// Keeps every zone's slope at CURVES_MIN_SLOPE or more, or within it of the neighbouring knots, so that the knots stay
// in order. The blacks target is not limited.
__DEVICE__ log_curve_params_t limit_log_curve_params(log_curve_params_t curve) {
    const float2 black = make_float2(curve.black_point, curve.black_point);
    const float2 mid = make_float2(curve.log_mid_gray, curve.log_mid_gray);
    const float2 white = make_float2(curve.white_point, curve.white_point);
    curve.gamma = _clampf(curve.gamma, splat3(0.5f), splat3(2.5f));
    curve.undertones_adjustment =
        clamp_slope_lanes(curve.undertones_center, curve.undertones_adjustment, black, mid, 0.0f, CURVES_MIN_SLOPE);
    curve.whites_adjustment = clamp_slope_low_lanes(curve.white_point, curve.whites_adjustment, mid, 0.25f);
    curve.highlights_adjustment = clamp_slope_lanes(curve.highlights_center, curve.highlights_adjustment, mid, white,
                                                    CURVES_MIN_SLOPE, CURVES_MIN_SLOPE);
    return curve;
}

__DEVICE__ log_curve_params_t make_log_curve_params(cu_params_t params) {
    agg_scene_curve_params_t agg = make_agg_scene_curve_params(params);
    agg.base_params = limit_base_params(agg.base_params);
    return limit_log_curve_params(scene_params_to_log_params(agg));
}

// One channel's zone curve: Hermite segments through black, the undertones knot, mid grey, the highlights knot and
// white, a straight line below black and the identity above white. The slopes at the first four knots are
// zone_slopes(p0, p1, p2, p3, p4); at white it is 1.
__DEVICE__ float zone_curve(float x, float2 p0, float2 p1, float2 p2, float2 p3, float2 p4, float4 s) {
    if (x <= p1.x) return cubic_spline_dp_dp(x, s.x, p0, s.y, p1, true);
    if (x <= p2.x) return cubic_spline_dp_dp(x, s.y, p1, s.z, p2, true);
    if (x <= p3.x) return cubic_spline_dp_dp(x, s.z, p2, s.w, p3, true);
    return cubic_spline_dp_dp(x, s.w, p3, 1.0f, p4, true);
}

__DEVICE__ float4 zone_slopes(float2 p0, float2 p1, float2 p2, float2 p3, float2 p4) {
    return make_float4(get_slope(p0, p1), get_slope_distance_weighted(p1, p0, p2), get_slope(p1, p3),
                       get_slope(p2, p4));
}

// The three channels' knots, the same for every pixel.
typedef struct {
    float2 black, mid, white;
    float2 undertones[3], highlights[3];
    float4 slopes[3];
} zone_knots_t;

__DEVICE__ zone_knots_t make_zone_knots(log_curve_params_t curve) {
    zone_knots_t knots;
    knots.black = make_float2(curve.black_point, curve.black_point);
    knots.mid = make_float2(curve.log_mid_gray, curve.log_mid_gray);
    knots.white = make_float2(curve.white_point, curve.white_point);
    const float u = curve.undertones_center, h = curve.highlights_center;
    const float3 ua = curve.undertones_adjustment, ha = curve.highlights_adjustment;
    knots.undertones[0] = make_float2(u, ua.x);
    knots.undertones[1] = make_float2(u, ua.y);
    knots.undertones[2] = make_float2(u, ua.z);
    knots.highlights[0] = make_float2(h, ha.x);
    knots.highlights[1] = make_float2(h, ha.y);
    knots.highlights[2] = make_float2(h, ha.z);
    for (int c = 0; c < 3; ++c) {
        knots.slopes[c] = zone_slopes(knots.black, knots.undertones[c], knots.mid, knots.highlights[c], knots.white);
    }
    return knots;
}

__DEVICE__ float zone_curve_of_channel(float x, zone_knots_t k, int c) {
    return zone_curve(x, k.black, k.undertones[c], k.mid, k.highlights[c], k.white, k.slopes[c]);
}

__DEVICE__ __attribute__((always_inline)) float3 undertones_highlights_curve(float3 x, zone_knots_t knots) {
    return make_float3(zone_curve_of_channel(x.x, knots, 0), zone_curve_of_channel(x.y, knots, 1),
                       zone_curve_of_channel(x.z, knots, 2));
}

// What the steps after the zone curve need, worked out once for a pixel and its plot.
typedef struct {
    float3 black_offset;         // Linear.
    float3 threshold;            // Linear: the whites leave everything up to it alone.
    float3 white_in, white_out;  // Linear: where the midtones took the white, and where it is to go.
    float3 threshold_code, white_in_code, white_out_code;
} curve_tail_params_t;

__DEVICE__ curve_tail_params_t make_curve_tail_params(log_curve_params_t curve) {
    const transfer_function_e tf = curve.transfer_function;
    const float white = log_to_linear(curve.white_point, tf);
    curve_tail_params_t tail;
    tail.black_offset = log_to_linear_f3(curve.blacks_adjustment, tf);
    tail.white_in = curve.lin_mid_gray * powff_f3(splat3(white / curve.lin_mid_gray), curve.gamma);
    tail.white_out = log_to_linear_f3(curve.whites_adjustment, tf);
    tail.threshold = _fminf(tail.white_out, _fminf(splat3(white), tail.white_in)) * 0.125f;  // Three stops below.
    tail.threshold_code = linear_to_log_f3(tail.threshold, tf);
    tail.white_in_code = linear_to_log_f3(tail.white_in, tf);
    tail.white_out_code = curve.whites_adjustment;
    return tail;
}

// The midtones: a power about mid grey, in linear light.
__DEVICE__ float3 gamma_curve(float3 linear, log_curve_params_t curve) {
    return curve.lin_mid_gray * powff_f3(linear / curve.lin_mid_gray, curve.gamma);
}

// The blacks: an offset in linear light, which moves mid grey too.
__DEVICE__ float3 offset_curve(float3 linear, curve_tail_params_t tail) { return linear + tail.black_offset; }

// Bends the code values above t upward, with slope 1 at t, through (in, out).
__DEVICE__ float3 parabolic_curve(float3 x, float3 t, float3 in, float3 out) {
    const float3 c = (in - t) / _sqrtf(out - in);
    const float3 c2 = c * c;
    const float3 d = x - t + c2 / 2.0f;
    const float3 bent = d * d / c2 - c2 / 4.0f + t;
    return select(select(bent, x, x <= t), x, _fabs(in - out) < 1e-6f);
}

// Rolls linear light above t off so that `in` becomes `out`.
__DEVICE__ float3 power_curve(float3 y, float3 t, float3 in, float3 out) {
    const float3 b = (1.0f / (in - t)) * ((in - t) / (out - t) - 1.0f);
    return select(t + (y - t) / (1.0f + b * (y - t)), y, y <= t);
}

// The whites, given a value both in linear light and in code values: raised with the parabola, lowered with the
// roll-off. Either leaves everything three stops below the lowest of the white, its target and where the midtones
// took it alone.
__DEVICE__ __attribute__((always_inline)) float3 whites_curve(float3 linear, float3 code, log_curve_params_t curve,
                                                              curve_tail_params_t tail) {
    const float3 raised = parabolic_curve(code, tail.threshold_code, tail.white_in_code, tail.white_out_code);
    const float3 lowered =
        linear_to_log_f3(power_curve(linear, tail.threshold, tail.white_in, tail.white_out), curve.transfer_function);
    return select(lowered, raised, tail.white_out > tail.white_in);
}

// The three channels' curves, from code value to code value.
__DEVICE__ __attribute__((always_inline)) float3 apply_curves(float3 x, log_curve_params_t curve, zone_knots_t knots,
                                                              curve_tail_params_t tail) {
    const transfer_function_e tf = curve.transfer_function;
    const float3 zoned = log_to_linear_f3(undertones_highlights_curve(x, knots), tf);
    const float3 linear = offset_curve(gamma_curve(zoned, curve), tail);
    return whites_curve(linear, linear_to_log_f3(linear, tf), curve, tail);
}

// The curves and what the plot draws, the same for every pixel: the grey guides at the zones' positions as the user
// set them, in code values.
typedef struct {
    log_curve_params_t curve;
    zone_knots_t knots;
    curve_tail_params_t tail;
    float guides[5];
} curves_frame_t;

__DEVICE__ curves_frame_t curves_setup(cu_params_t params, color_space_t color_space) {
    curves_frame_t frame;
    frame.curve = make_log_curve_params(params);
    frame.knots = make_zone_knots(frame.curve);
    frame.tail = make_curve_tail_params(frame.curve);
    const transfer_function_e tf = frame.curve.transfer_function;
    const float3 guides_low =
        linear_to_log_f3(make_float3(0.0f, CURVES_MID_GRAY * _exp2f(params.undertones_center), CURVES_MID_GRAY), tf);
    const float3 guides_high = linear_to_log_f3(
        make_float3(CURVES_MID_GRAY * _exp2f(params.highlights_center), params.white_point / 100.0f, 0.0f), tf);
    frame.guides[0] = guides_low.x;
    frame.guides[1] = guides_low.y;
    frame.guides[2] = guides_low.z;
    frame.guides[3] = guides_high.x;
    frame.guides[4] = guides_high.y;
    return frame;
}

// The three curves drawn over the picture, with the guides. The plot runs over the active picture with code values
// from 0 to 1 along both axes.
__DEVICE__ float3 draw_curve_plot(float3 v, int p_Width, int p_Height, int p_X, int p_Y, cu_params_t params,
                                  curves_frame_t frame) {
    float2 position = scale_inputs_for_charts(p_Width, p_Height, p_X, p_Y, params.active_aspect_ratio);
    if (params.active_aspect_ratio < 2.40f) position.y = scale_inputs_for_charts(p_Width, p_Height, p_X, p_Y, 2.40f).y;
    const float x = position.x, y = 1.0f - position.y;
    if (x < 0.0f) return v;

    float3 colour = splat3(0.0f);
    float weight = 0.0f;
    for (int i = 0; i < 5; ++i) {
        if (_fabs(x - frame.guides[i]) < CURVES_PLOT_HALF_WIDTH) {
            colour = splat3(0.5f);
            weight = 0.4f;
        }
    }
    const float3 distance = _fabs(y - apply_curves(splat3(x), frame.curve, frame.knots, frame.tail));
    if (any(distance < CURVES_PLOT_HALF_WIDTH)) weight = 0.4f;
    colour += select(splat3(0.0f), splat3(1.0f), distance < CURVES_PLOT_HALF_WIDTH);
    return v * (1.0f - weight) + colour * weight;
}

__DEVICE__ __attribute__((always_inline)) float3 curves_pixel(int p_Width, int p_Height, int p_X, int p_Y, float p_R,
                                                              float p_G, float p_B, cu_params_t params,
                                                              curves_frame_t frame) {
    const transfer_function_e tf = frame.curve.transfer_function;
    float3 v = linear_to_log_f3(make_float3(p_R, p_G, p_B), tf);
    v = mixf3(v, apply_curves(v, frame.curve, frame.knots, frame.tail), params.blend);
    if (params.draw_charts) v = draw_curve_plot(v, p_Width, p_Height, p_X, p_Y, params, frame);
    // Raised whites bend huge values past what a float holds; they stop at the largest one.
    const float3 linear = log_to_linear_f3(v, tf);
    return select(linear, _copysignf(splat3(FLT_MAX), linear), isinf(linear));
}

__DEVICE__ float3 curves_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                   cu_params_t params, color_space_t color_space) {
    return curves_pixel(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params, curves_setup(params, color_space));
}

#endif

// Film density: saturated colours darkened (density added) or brightened (density removed), with an amount and a
// saturation fall-off per hue that run smoothly round the hue circle through six anchor hues, and a saturation change
// paired with the density. Two charts can show the amounts by hue.
#ifndef FILM_DENSITY_TRANSFORM_H
#define FILM_DENSITY_TRANSFORM_H

#include "colorchecker.h"
#include "dctl_color_ops.h"
#include "dctl_spline.h"

#define MAX_DENSITY 1.5f
#define MAX_SMOOTHNESS 1.0f

// Global plus colour density lies within ±MAX_DENSITY.
__DEVICE__ fd_params_t limit_density_params(fd_params_t p) {
    p.global_density = _clampf(p.global_density, -MAX_DENSITY, MAX_DENSITY);
    const float low = -MAX_DENSITY - p.global_density, high = MAX_DENSITY - p.global_density;
    p.red_density = _clampf(p.red_density, low, high);
    p.yellow_density = _clampf(p.yellow_density, low, high);
    p.green_density = _clampf(p.green_density, low, high);
    p.cyan_density = _clampf(p.cyan_density, low, high);
    p.blue_density = _clampf(p.blue_density, low, high);
    p.magenta_density = _clampf(p.magenta_density, low, high);
    return p;
}

// Global plus colour fall-off lies within 0..MAX_SMOOTHNESS.
__DEVICE__ fd_params_t limit_smoothness_params(fd_params_t p) {
    p.global_smoothness = _clampf(p.global_smoothness, 0.0f, MAX_SMOOTHNESS);
    const float low = -p.global_smoothness, high = MAX_SMOOTHNESS - p.global_smoothness;
    p.red_smoothness = _clampf(p.red_smoothness, low, high);
    p.yellow_smoothness = _clampf(p.yellow_smoothness, low, high);
    p.green_smoothness = _clampf(p.green_smoothness, low, high);
    p.cyan_smoothness = _clampf(p.cyan_smoothness, low, high);
    p.blue_smoothness = _clampf(p.blue_smoothness, low, high);
    p.magenta_smoothness = _clampf(p.magenta_smoothness, low, high);
    return p;
}

__DEVICE__ primary_hues_t get_hues(color_space_t working, fd_hue_positions_e positions) {
    return positions == COLORCHECKER_RGBCMY ? get_primary_hues_colorchecker(working) : get_primary_hues_uniform();
}

// The anchors as angles from red, with density and fall-off, and one more anchor on either side, so that every
// interval from red round to red has two neighbours: magenta, red ... magenta, red, yellow.
typedef struct {
    float angle[9], density[9], smoothness[9];
} fd_hue_tables_t;

__DEVICE__ fd_hue_tables_t make_hue_tables(primary_hues_t hues, fd_params_t p) {
    const float turn = 2.0f * PI;
    const float anchors[6] = {hues.red_hue,  hues.yellow_hue, hues.green_hue,
                              hues.cyan_hue, hues.blue_hue,   hues.magenta_hue};
    const float densities[6] = {p.red_density,  p.yellow_density, p.green_density,
                                p.cyan_density, p.blue_density,   p.magenta_density};
    const float smoothnesses[6] = {p.red_smoothness,  p.yellow_smoothness, p.green_smoothness,
                                   p.cyan_smoothness, p.blue_smoothness,   p.magenta_smoothness};
    fd_hue_tables_t tables;
    for (int i = 0; i < 9; ++i) {
        const int anchor = (i + 5) % 6;
        tables.angle[i] = mod(anchors[anchor] - hues.red_hue, turn) + (i == 0 ? -turn : i >= 7 ? turn : 0.0f);
        tables.density[i] = densities[anchor];
        tables.smoothness[i] = smoothnesses[anchor];
    }
    return tables;
}

// The hue curves, the same for every pixel: the anchors of parameters already limited, and the slopes of both curves
// at anchors 1 to 7, each weighing its two neighbours.
typedef struct {
    primary_hues_t hues;
    fd_hue_tables_t tables;
    float density_slope[9], smoothness_slope[9];
    float global_density, global_smoothness;
} density_curve_t;

__DEVICE__ density_curve_t make_density_curve(fd_params_t p, color_space_t working) {
    density_curve_t curve;
    curve.hues = get_hues(working, p.hue_positions);
    curve.tables = make_hue_tables(curve.hues, p);
    const fd_hue_tables_t t = curve.tables;
    curve.density_slope[0] = curve.density_slope[8] = curve.smoothness_slope[0] = curve.smoothness_slope[8] = 0.0f;
    for (int i = 1; i < 8; ++i) {
        curve.density_slope[i] = get_slope_distance_weighted(make_float2(t.angle[i], t.density[i]),
                                                             make_float2(t.angle[i - 1], t.density[i - 1]),
                                                             make_float2(t.angle[i + 1], t.density[i + 1]));
        curve.smoothness_slope[i] = get_slope_distance_weighted(make_float2(t.angle[i], t.smoothness[i]),
                                                                make_float2(t.angle[i - 1], t.smoothness[i - 1]),
                                                                make_float2(t.angle[i + 1], t.smoothness[i + 1]));
    }
    curve.global_density = p.global_density;
    curve.global_smoothness = p.global_smoothness;
    return curve;
}

// (density, smoothness) at a spherical hue: the Hermite segment of the first interval that holds it. A NaN hue lies in
// none, and takes the first.
__DEVICE__ float2 density_curve_at(float hue, density_curve_t curve) {
    const fd_hue_tables_t t = curve.tables;
    const float h = mod(hue - curve.hues.red_hue, 2.0f * PI);
    int i = 1;
    for (int j = 6; j >= 1; --j) {
        if (t.angle[j] <= h && h <= t.angle[j + 1]) i = j;
    }
    const float2 from = make_float2(t.angle[i], t.density[i]), to = make_float2(t.angle[i + 1], t.density[i + 1]);
    const float2 soft_from = make_float2(t.angle[i], t.smoothness[i]);
    const float2 soft_to = make_float2(t.angle[i + 1], t.smoothness[i + 1]);
    return make_float2(curve.global_density +
                           cubic_spline_dp_dp(h, curve.density_slope[i], from, curve.density_slope[i + 1], to, true),
                       curve.global_smoothness + cubic_spline_dp_dp(h, curve.smoothness_slope[i], soft_from,
                                                                    curve.smoothness_slope[i + 1], soft_to, true));
}

// (density, smoothness) at a spherical hue, of parameters already limited.
__DEVICE__ float2 hue_v_density_curve(float hue, fd_params_t p, color_space_t working) {
    return density_curve_at(hue, make_density_curve(p, working));
}

// The exposure gain and the new saturation of a colour of spherical saturation s, for a doubled density d:
//   gain = g or 1 / g for d ≥ 0, with g = 1 − (1 − 2^|d|) · (1 − e^(−2s))^a,
//   saturation = s · (1 − 0.63 tanh(−d · boost / 2) · (1 − e^(−2s))^(a / (2 boost))), or s without a boost,
// where a = mix(3, 10, max(smoothness, 0)²): 1 at no saturation, moving as s grows, the later the larger a. Both share
// 1 − e^(−2s), so its logarithm serves both powers, and the three powers of two go through together.
__DEVICE__ float2 density_gain_and_saturation(float saturation, float density, float smoothness, float boost) {
    if (saturation <= 0.0f) return make_float2(1.0f, saturation);
    const float a = mixf(3.0f, 10.0f, powf2(_fmaxf(smoothness, 0.0f)));
    const float rise = _log2f(1.0f - _expf(-2.0f * saturation));
    const float3 powers = exp2_f3(make_float3(a * rise, a / (2.0f * boost) * rise, _fabs(density)));
    const float g = 1.0f - (1.0f - powers.z) * powers.x;
    const float gain = density >= 0.0f ? 1.0f / g : g;
    // The exponent divides by the boost, so with none the saturation stays as it is.
    if (boost <= 0.0f) return make_float2(gain, saturation);
    return make_float2(gain, saturation * (1.0f - 0.63f * _tanhf(-0.5f * density * boost) * powers.y));
}

// Added density scales a saturated colour down and raises its saturation; removed density does the opposite. The
// colour's spherical coordinates are given.
__DEVICE__ float3 density_sat_vs_sat_spherical(float3 rgb, float3 spherical, float density, float smoothness,
                                               float boost) {
    // A colour in the hemisphere opposite white is treated as its negation.
    const float side = rgb.x + rgb.y + rgb.z < 0.0f ? -1.0f : 1.0f;
    if (side < 0.0f) spherical = rgb_to_spherical(-rgb);
    // The gain changes only the length, so the saturation it leaves is the one it saw.
    const float2 change = density_gain_and_saturation(spherical.y, 2.0f * density, smoothness, boost);
    spherical.z *= change.x;
    spherical.y = change.y;
    return side * spherical_to_rgb(spherical);
}

__DEVICE__ float3 density_sat_vs_sat_exp(float3 rgb, float density, float smoothness, float boost) {
    return density_sat_vs_sat_spherical(rgb, rgb_to_spherical(rgb), density, smoothness, boost);
}

// Over the picture: fall-off (upward from the first row) and density (+MAX_DENSITY at the first row, 0 half way) as
// curves against the hue across the chart area, and a line at each anchor hue.
__DEVICE__ float3 draw_density_charts(float3 rgb, float2 position, fd_params_t p, density_curve_t density) {
    const float hue = position.x * 2.0f * PI, height = 1.0f - position.y;
    const float2 curve = density_curve_at(hue, density);
    if (p.draw_smoothness_chart && _fabs(height * MAX_SMOOTHNESS - powf2(_fmaxf(curve.y, 0.0f))) < 0.01f) {
        rgb = splat3(0.18f);
    }
    if (p.draw_density_chart && _fabs((height - 0.5f) * MAX_DENSITY * 2.0f + curve.x) < 0.02f) {
        rgb = density_sat_vs_sat_exp(spherical_to_rgb(make_float3(hue, 0.6f, 0.31f)), curve.x, curve.y,
                                     p.saturation_boost);
    }
    const primary_hues_t hues = density.hues;
    const float anchors[6] = {hues.red_hue,  hues.yellow_hue, hues.green_hue,
                              hues.cyan_hue, hues.blue_hue,   hues.magenta_hue};
    for (int i = 0; i < 6; ++i) {
        if (_fabs(hue - anchors[i]) < 0.004f) rgb = spherical_to_rgb(make_float3(anchors[i], 0.6f, 0.31f));
    }
    return rgb;
}

// What the tool needs that is the same for every pixel.
typedef struct {
    fd_params_t p;  // limited
    float cap;
    density_curve_t curve;
} film_density_frame_t;

__DEVICE__ film_density_frame_t film_density_setup(fd_params_t params, color_space_t color_space) {
    film_density_frame_t frame;
    frame.cap = powf2(powf2(_clampf(params.saturation_cap, 0.0f, 1.0f)));
    frame.p = limit_smoothness_params(limit_density_params(params));
    frame.curve = make_density_curve(frame.p, make_color_space(color_space.primaries, TF_LINEAR));
    return frame;
}

__DEVICE__ __attribute__((always_inline)) float3 film_density_pixel(int p_Width, int p_Height, int p_X, int p_Y,
                                                                    float p_R, float p_G, float p_B, fd_params_t params,
                                                                    film_density_frame_t frame) {
    const float3 rgb = make_float3(p_R, p_G, p_B);
    const fd_params_t p = frame.p;
    const float3 spherical = rgb_to_spherical(rgb);
    const float2 curve = density_curve_at(spherical.x, frame.curve);
    float3 graded = density_sat_vs_sat_spherical(rgb, spherical, curve.x, curve.y, p.saturation_boost);
    // A limit of 1 maps every saturation to itself.
    if (frame.cap < 1.0f) graded = limit_saturation(graded, PI, PI * frame.cap);
    if (p.draw_density_chart || p.draw_smoothness_chart) {
        graded =
            draw_density_charts(graded, scale_inputs_for_charts(p_Width, p_Height, p_X, p_Y, 2.4f), p, frame.curve);
    }
    return mixf3(rgb, graded, params.blend);
}

__DEVICE__ float3 film_density_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                         fd_params_t params, color_space_t color_space) {
    return film_density_pixel(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params,
                              film_density_setup(params, color_space));
}

#endif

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

// The Hermite segment from `from` to `to`, with slopes that weigh both neighbours of each end.
__DEVICE__ float hue_segment(float2 before, float2 from, float2 to, float2 after, float h) {
    return cubic_spline_dp_dp(h, get_slope_distance_weighted(from, before, to), from,
                              get_slope_distance_weighted(to, from, after), to, true);
}

// (density, smoothness) at a spherical hue, of parameters already limited.
__DEVICE__ float2 hue_v_density_curve(float hue, fd_params_t p, color_space_t working) {
    const primary_hues_t hues = get_hues(working, p.hue_positions);
    const fd_hue_tables_t t = make_hue_tables(hues, p);
    const float h = mod(hue - hues.red_hue, 2.0f * PI);
    // The first interval that holds h, and its neighbours. A NaN hue lies in none, and takes the first. Every index is
    // a constant, so that the tables can live in registers.
    float4 angles = make_float4(t.angle[0], t.angle[1], t.angle[2], t.angle[3]);
    float4 density = make_float4(t.density[0], t.density[1], t.density[2], t.density[3]);
    float4 smoothness = make_float4(t.smoothness[0], t.smoothness[1], t.smoothness[2], t.smoothness[3]);
    for (int i = 6; i >= 1; --i) {
        if (t.angle[i] <= h && h <= t.angle[i + 1]) {
            angles = make_float4(t.angle[i - 1], t.angle[i], t.angle[i + 1], t.angle[i + 2]);
            density = make_float4(t.density[i - 1], t.density[i], t.density[i + 1], t.density[i + 2]);
            smoothness = make_float4(t.smoothness[i - 1], t.smoothness[i], t.smoothness[i + 1], t.smoothness[i + 2]);
        }
    }
    return make_float2(
        p.global_density + hue_segment(make_float2(angles.x, density.x), make_float2(angles.y, density.y),
                                       make_float2(angles.z, density.z), make_float2(angles.w, density.w), h),
        p.global_smoothness + hue_segment(make_float2(angles.x, smoothness.x), make_float2(angles.y, smoothness.y),
                                          make_float2(angles.z, smoothness.z), make_float2(angles.w, smoothness.w), h));
}

// 1 at no saturation, moving by -c as x grows; the larger a, the later it moves.
__DEVICE__ float parametric_gain_curve(float x, float a, float b, float c) {
    return x <= 0.0f ? 1.0f : 1.0f - c * powff(1.0f - _expf(-b * x), a);
}

__DEVICE__ float sat_vs_gain_curve(float saturation, float density, float smoothness) {
    const float a = mixf(3.0f, 10.0f, powf2(_fmaxf(smoothness, 0.0f)));
    const float gain = parametric_gain_curve(saturation, a, 2.0f, 1.0f - _exp2f(_fabs(density)));
    return density >= 0.0f ? 1.0f / gain : gain;
}

// With no boost the saturation stays as it is: the exponent would divide by 0.
__DEVICE__ float sat_vs_sat_curve(float saturation, float density, float smoothness, float boost) {
    if (boost <= 0.0f) return saturation;
    const float a = mixf(3.0f, 10.0f, powf2(_fmaxf(smoothness, 0.0f)));
    return saturation *
           parametric_gain_curve(saturation, a / (2.0f * boost), 2.0f, 0.63f * _tanhf(-0.5f * density * boost));
}

// Added density scales a saturated colour down and raises its saturation; removed density does the opposite.
__DEVICE__ float3 density_sat_vs_sat_exp(float3 rgb, float density, float smoothness, float boost) {
    const float doubled = 2.0f * density;
    // A colour in the hemisphere opposite white is treated as its negation.
    const float side = rgb.x + rgb.y + rgb.z < 0.0f ? -1.0f : 1.0f;
    // The gain changes only the length, so the saturation it leaves is the one it saw.
    float3 spherical = rgb_to_spherical(side * rgb);
    spherical.z *= sat_vs_gain_curve(spherical.y, doubled, smoothness);
    spherical.y = sat_vs_sat_curve(spherical.y, doubled, smoothness, boost);
    return side * spherical_to_rgb(spherical);
}

// Over the picture: fall-off (upward from the first row) and density (+MAX_DENSITY at the first row, 0 half way) as
// curves against the hue across the chart area, and a line at each anchor hue.
__DEVICE__ float3 draw_density_charts(float3 rgb, float2 position, fd_params_t p, color_space_t working) {
    const float hue = position.x * 2.0f * PI, height = 1.0f - position.y;
    const float2 curve = hue_v_density_curve(hue, p, working);
    if (p.draw_smoothness_chart && _fabs(height * MAX_SMOOTHNESS - powf2(_fmaxf(curve.y, 0.0f))) < 0.01f) {
        rgb = splat3(0.18f);
    }
    if (p.draw_density_chart && _fabs((height - 0.5f) * MAX_DENSITY * 2.0f + curve.x) < 0.02f) {
        rgb = density_sat_vs_sat_exp(spherical_to_rgb(make_float3(hue, 0.6f, 0.31f)), curve.x, curve.y,
                                     p.saturation_boost);
    }
    const primary_hues_t hues = get_hues(working, p.hue_positions);
    const float anchors[6] = {hues.red_hue,  hues.yellow_hue, hues.green_hue,
                              hues.cyan_hue, hues.blue_hue,   hues.magenta_hue};
    for (int i = 0; i < 6; ++i) {
        if (_fabs(hue - anchors[i]) < 0.004f) rgb = spherical_to_rgb(make_float3(anchors[i], 0.6f, 0.31f));
    }
    return rgb;
}

__DEVICE__ float3 film_density_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                         fd_params_t params, color_space_t color_space) {
    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);
    const float3 rgb = make_float3(p_R, p_G, p_B);
    const float cap = powf2(powf2(_clampf(params.saturation_cap, 0.0f, 1.0f)));
    const fd_params_t p = limit_smoothness_params(limit_density_params(params));

    const float2 curve = hue_v_density_curve(rgb_to_spherical(rgb).x, p, working);
    float3 graded = density_sat_vs_sat_exp(rgb, curve.x, curve.y, p.saturation_boost);
    // A limit of 1 maps every saturation to itself.
    if (cap < 1.0f) graded = limit_saturation(graded, PI, PI * cap);
    if (p.draw_density_chart || p.draw_smoothness_chart) {
        graded = draw_density_charts(graded, scale_inputs_for_charts(p_Width, p_Height, p_X, p_Y, 2.4f), p, working);
    }
    return mixf3(rgb, graded, params.blend);
}

#endif

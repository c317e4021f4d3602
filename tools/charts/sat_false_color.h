// Saturation as false colour, judged as HSV saturation in BT.709 primaries.
#ifndef DCTL_SAT_FALSE_COLOR_H
#define DCTL_SAT_FALSE_COLOR_H

#include "color_spaces.h"
#include "dctl_legend.h"

// Greys stay grey at their value; more saturated colours go blue, green, yellow, red, and magenta past the gamut.
__DEVICE__ float3 rec709_saturation_false_color(float3 rgb) {
    const float3 hsv = rgb_to_hsv(rgb);
    const float saturation = hsv.y, value = hsv.z;
    if (value < 0.0f) return rgb;
    if (saturation < 0.1f) return splat3(value);
    if (saturation < 0.3f) return hsv_degrees(240.0f, 0.75f, value);
    if (saturation < 0.45f) return hsv_degrees(120.0f, 0.75f, 0.5f * value);
    if (saturation < 0.6f) return hsv_degrees(120.0f, 0.75f, value);
    if (saturation < 0.75f) return hsv_degrees(60.0f, 0.75f, 0.5f * value);
    if (saturation < 0.9f) return hsv_degrees(60.0f, 0.75f, value);
    if (saturation < 1.0f) return hsv_degrees(0.0f, 0.75f, value);
    return hsv_degrees(300.0f, 0.75f, value);
}

__DEVICE__ float3 saturation_false_color_indicator(float3 rgb, color_space_t space) {
    const color_space_t rec709 = make_color_space(PRIMARIES_REC709, TF_LINEAR);
    const float3 overlay = rec709_saturation_false_color(color_space_conversion(rgb, space, rec709, true));
    return color_space_conversion(overlay, rec709, space, true);
}

// clang-format off
__CONSTANT__ float sat_legend_saturations[8] = {0.0f, 0.2f, 0.4f, 0.5f, 0.65f, 0.8f, 0.95f, 1.1f};
__CONSTANT__ char sat_legend_labels[8][LEGEND_LABEL_LENGTH] = {
    "<0.1", "<0.3", "<0.45", "<0.6", "<0.75", "<0.9", "<1.0", ">1.0"};
// clang-format on

// Each chip is a red of its saturation at mid grey.
__DEVICE__ float3 sat_false_color_legend(float x, float y, float aspect, float3 color, color_space_t space) {
    const legend_layout_t legend = make_legend_layout(8, narrow_legend_width(aspect), 0.65f, false);
    const int chip = legend_chip(legend, x, y);
    if (chip < 0) return color;
    const float3 red = hsv_to_rgb(make_float3(0.0f, sat_legend_saturations[chip], 0.18f));
    const color_space_t rec709 = make_color_space(PRIMARIES_REC709, TF_LINEAR);
    color = color_space_conversion(rec709_saturation_false_color(red), rec709, space, true);
    char label[LEGEND_LABEL_LENGTH];
    copy_label(sat_legend_labels[chip], label);
    draw_legend_label(legend, chip, label, splat3(0.0f), x, y, aspect, &color);
    return color;
}

#endif

// Exposure as false colour: in stops from mid grey for scene-referred pictures, and in bands of display code value for
// pictures encoded for a BT.709 display.
#ifndef DCTL_FALSE_COLOR_H
#define DCTL_FALSE_COLOR_H

#include "dctl_color_ops.h"
#include "dctl_legend.h"

// The mean's distance from mid grey in whole stops, each band of stops a hue whose brightness follows the stops.
__DEVICE__ float3 false_color_indicator(float3 rgb) {
    const float mean = compute_norm(rgb, NORM_MODE_MEAN);
    const float stop = mean < 0.0f ? -9.0f : _round(_log2f(mean / 0.18f));
    if (stop == 0.0f) return splat3(0.18f);
    float hue = 0.0f, shift = -2.0f;
    if (stop < -4.0f) {
        hue = 241.0f, shift = 5.0f;
    } else if (stop < -2.0f) {
        hue = 180.0f, shift = 4.0f;
    } else if (stop < 0.0f) {
        hue = 120.0f, shift = 2.0f;
    } else if (stop <= 1.0f) {
        hue = 60.0f, shift = 0.0f;
    } else if (stop <= 3.0f) {
        hue = 30.0f, shift = 0.0f;
    }
    return hsv_degrees(hue, 0.75f, 0.18f * _exp2f(stop + shift));
}

// Thirteen chips from six stops under mid grey to six over.
__DEVICE__ float3 false_color_legend(float x, float y, float aspect, float3 color) {
    const legend_layout_t legend = make_legend_layout(13, 0.075f, 1.0f, true);
    const int chip = legend_chip(legend, x, y);
    if (chip < 0) return color;
    const int stops = chip - 6;
    color = false_color_indicator(splat3(0.18f * _exp2f((float)stops)));

    char label[LEGEND_LABEL_LENGTH] = "Mid";
    if (stops > 0) {
        char digits[LEGEND_LABEL_LENGTH];
        int2str(stops, digits, 2);
        label[0] = '+';
        label[1] = 0;
        strcat(label, digits, label);
    } else if (stops < 0) {
        int2str(stops, label, 2);
    }
    draw_legend_label(legend, chip, label, splat3(0.0f), x, y, aspect, &color);
    return color;
}

// Code values in bands of 0.1 around 0.40, with black below 0 and white above 1.
__DEVICE__ float3 rec709_false_color_indicator(float3 code_values) {
    const float luma = luminance(code_values);
    if (luma < 0.0f) return splat3(0.0f);
    if (luma > 1.0f) return splat3(1.0f);
    const float u = (luma - 0.40f) / 0.10f, band = _round(u);
    if (band == 0.0f) return splat3(0.40f);
    float hue = 330.0f, shift = -4.5f;
    if (u < -3.5f) {
        hue = 241.0f, shift = 4.5f;
    } else if (u < -1.5f) {
        hue = 180.0f, shift = 3.5f;
    } else if (u < 0.0f) {
        hue = 120.0f, shift = 1.5f;
    } else if (u <= 2.5f) {
        hue = 60.0f, shift = 0.0f;
    } else if (u <= 5.0f) {
        hue = 25.0f, shift = -1.5f;
    } else if (u <= 5.5f) {
        hue = 0.0f, shift = -1.5f;
    }
    return hsv_degrees(hue, 0.9f, 0.40f + 0.2f * (band + shift));
}

// clang-format off
__CONSTANT__ float rec709_legend_code_values[14] = {
    -0.1f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.85f, 0.92f, 0.99f, 1.1f};
__CONSTANT__ char rec709_legend_labels[14][LEGEND_LABEL_LENGTH] = {
    "<0.0", "<0.05", "<0.15", "<0.25", "<0.35", "<0.45", "<0.55", "<0.65", "<0.75", "<0.85", "<0.90", "<0.95", "<1.0",
    ">1.0"};
// clang-format on

__DEVICE__ float3 rec709_false_color_legend(float x, float y, float aspect, float3 color) {
    const legend_layout_t legend = make_legend_layout(14, narrow_legend_width(aspect), 0.65f, false);
    const int chip = legend_chip(legend, x, y);
    if (chip < 0) return color;
    color = rec709_false_color_indicator(splat3(rec709_legend_code_values[chip]));
    char label[LEGEND_LABEL_LENGTH];
    copy_label(rec709_legend_labels[chip], label);
    // The bottom chip is black.
    draw_legend_label(legend, chip, label, splat3(chip == 0 ? 0.18f : 0.0f), x, y, aspect, &color);
    return color;
}

#endif

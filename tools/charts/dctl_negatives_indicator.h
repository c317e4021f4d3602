// Marks the values that a grade should never produce: negative, zero, not a number and infinite channels.
#ifndef DCTL_NEGATIVES_INDICATOR_H
#define DCTL_NEGATIVES_INDICATOR_H

#include "dctl_legend.h"

// `color` is kept unless a channel of `in` meets a test; a later test wins over an earlier one.
__DEVICE__ float3 negatives_indicator(float3 color, float3 in) {
    const float channels[3] = {in.x, in.y, in.z};
    bool negative = false, zero = false, not_a_number = false, minus_infinity = false, plus_infinity = false;
    // The flags gather over all three channels before a colour is chosen, so it does not matter
    // which channel meets a test. NaN fails both comparisons and sets only its own flag, while
    // minus infinity sets the negative flag too.
    for (int i = 0; i < 3; ++i) {
        const float c = channels[i];
        negative = negative || c < 0.0f;
        zero = zero || c == 0.0f;
        not_a_number = not_a_number || isnan(c);
        minus_infinity = minus_infinity || (isinf(c) && c < 0.0f);
        plus_infinity = plus_infinity || (isinf(c) && c > 0.0f);
    }
    // Minus infinity also counts as negative, so its red has to come after this blue. A pixel of
    // (-0.2, 0, 0.5) meets the first two tests and comes out yellow.
    if (negative) color = hsv_degrees(240.0f, 0.75f, 1.0f);
    if (zero) color = hsv_degrees(60.0f, 0.75f, 1.0f);
    if (not_a_number) color = hsv_degrees(120.0f, 0.75f, 1.0f);
    if (minus_infinity) color = hsv_degrees(0.0f, 0.75f, 1.0f);
    if (plus_infinity) color = hsv_degrees(300.0f, 0.75f, 1.0f);
    return color;
}

// A sample that meets the test its chip is labelled with. The cases keep the order of
// negatives_legend_labels, bottom chip first.
__DEVICE__ float negatives_legend_value(int chip) {
    switch (chip) {
        case 0: return -1.0f;
        case 1: return 0.0f;
        case 2: return NAN;
        case 3: return -INFINITY;
        default: return INFINITY;
    }
}

__CONSTANT__ char negatives_legend_labels[5][LEGEND_LABEL_LENGTH] = {"<0", "=0", "NaN", "-Inf", "+Inf"};

__DEVICE__ float3 negatives_indicator_legend(float x, float y, float aspect, float3 color) {
    const legend_layout_t legend = make_legend_layout(5, narrow_legend_width(aspect), 0.5f, true);
    const int chip = legend_chip(legend, x, y);
    if (chip < 0) return color;
    const float3 value = splat3(negatives_legend_value(chip));
    // Colouring the sample with the indicator itself keeps the chips in step with the overlay.
    color = negatives_indicator(value, value);
    char label[LEGEND_LABEL_LENGTH];
    copy_label(negatives_legend_labels[chip], label);
    draw_legend_label(legend, chip, label, splat3(0.0f), x, y, aspect, &color);
    return color;
}

#endif

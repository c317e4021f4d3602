// The legends of the false-colour overlays: a column of labelled chips at the left of the picture, from the bottom chip
// up. Positions are chart coordinates; text x is chart x times the aspect ratio, so that glyphs keep their shape.
#ifndef DCTL_LEGEND_H
#define DCTL_LEGEND_H

#include "dctl_hsv.h"
#include "dctl_text_rendering.h"

typedef struct {
    int chips;
    float width;        // In chart x.
    float text_height;  // As a share of a chip's height.
    bool centred;       // Or starting at the left edge.
} legend_layout_t;

__DEVICE__ legend_layout_t make_legend_layout(int chips, float width, float text_height, bool centred) {
    const legend_layout_t legend = {chips, width, text_height, centred};
    return legend;
}

// As wide on screen as 0.075 of the picture's width at 2.40, whatever the aspect ratio.
__DEVICE__ float narrow_legend_width(float aspect) { return 0.075f * 2.40f / aspect; }

// The chip under the position, 0 at the bottom, or -1 outside the legend.
__DEVICE__ int legend_chip(legend_layout_t legend, float x, float y) {
    if (x < 0.0f || x > legend.width || y <= 0.05f || y > 0.95f) return -1;
    return _imini((int)_floorf((1.0f - (y - 0.05f) / 0.9f) * legend.chips), legend.chips - 1);
}

// Draws the chip's label, centred on it vertically.
__DEVICE__ void draw_legend_label(legend_layout_t legend, int chip, __PRIVATE__ const char* label, float3 ink, float x,
                                  float y, float aspect, __PRIVATE__ float3* color) {
    const float chip_height = 0.9f / legend.chips;
    const float chip_top = (float)(legend.chips - chip - 1) / legend.chips * 0.9f + 0.05f;
    const float text_height = chip_height * legend.text_height;
    const float text_top = chip_top + (chip_height - text_height) / 2.0f;
    const curr_pos_t pixel = make_curr_pos(x * aspect, y);
    if (legend.centred) {
        draw_string_centered(label, ink, make_char_trans(legend.width / 2.0f * aspect, text_top, text_height), pixel,
                             color);
    } else {
        draw_string(label, ink, make_char_trans(0.0f, text_top, text_height), pixel, color);
    }
}

// Labels are kept as constant tables of at most seven characters, and drawn from a private copy.
#define LEGEND_LABEL_LENGTH 8

__DEVICE__ void copy_label(__CONSTANTREF__ const char* label, __PRIVATE__ char* copy) {
    for (int i = 0; i < LEGEND_LABEL_LENGTH; ++i) copy[i] = label[i];
}

// The overlays' colours, with the hue in degrees.
__DEVICE__ float3 hsv_degrees(float hue, float saturation, float value) {
    return hsv_to_rgb(make_float3(deg_to_rad(hue), saturation, value));
}

#endif

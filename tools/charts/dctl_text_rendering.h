// Draws text one pixel at a time, without anti-aliasing. In text space x grows to the right and y downward, in the same
// unit. Strings are private char arrays of the codes 1 to 126, ended by a NUL.
#ifndef DCTL_TEXT_RENDERING_H
#define DCTL_TEXT_RENDERING_H

#include "dctl_font.h"

// The top-left corner of a character or string, and its height.
typedef struct {
    float x, y, scale;
} char_trans_t;

// The pixel being shaded.
typedef struct {
    float x, y;
} curr_pos_t;

__DEVICE__ char_trans_t make_char_trans(float x, float y, float scale) {
    const char_trans_t place = {x, y, scale};
    return place;
}

__DEVICE__ curr_pos_t make_curr_pos(float x, float y) {
    const curr_pos_t pixel = {x, y};
    return pixel;
}

// The drawing functions set *color to the ink where the pixel lies on a glyph, and leave it alone elsewhere.
__DEVICE__ void draw_char(char c, float3 ink, char_trans_t place, curr_pos_t pixel, __PRIVATE__ float3* color) {
    const float width = place.scale * FONT_WIDTH / FONT_HEIGHT;
    const bool in_cell =
        pixel.x >= place.x && pixel.x <= place.x + width && pixel.y >= place.y && pixel.y <= place.y + place.scale;
    if (!in_cell || place.scale <= 0.0f) return;
    const int row = (int)_round((pixel.y - place.y) / place.scale * FONT_HEIGHT);
    const int column = (int)_round((pixel.x - place.x) / width * FONT_WIDTH);
    if (row < FONT_HEIGHT && (font[(int)c][row] >> column & 1)) *color = ink;
}

__DEVICE__ float char_advance(char c, float scale) { return scale * font_widths[(int)c] / FONT_HEIGHT; }

__DEVICE__ void draw_string(__PRIVATE__ const char* text, float3 ink, char_trans_t place, curr_pos_t pixel,
                            __PRIVATE__ float3* color) {
    for (; *text; ++text) {
        draw_char(*text, ink, place, pixel, color);
        place.x += char_advance(*text, place.scale);
    }
}

__DEVICE__ float string_width(__PRIVATE__ const char* text, float scale) {
    float width = 0.0f;
    for (; *text; ++text) width += char_advance(*text, scale);
    return width;
}

__DEVICE__ void draw_string_centered(__PRIVATE__ const char* text, float3 ink, char_trans_t place, curr_pos_t pixel,
                                     __PRIVATE__ float3* color) {
    place.x -= string_width(text, place.scale) / 2.0f;
    draw_string(text, ink, place, pixel, color);
}

// Building labels

__DEVICE__ int strlen(__PRIVATE__ const char* text) {
    int count = 0;
    while (text[count]) ++count;
    return count;
}

// Copies n characters and no terminator.
__DEVICE__ void strcpy_idx(__PRIVATE__ const char* src, __PRIVATE__ char* dst, int src_start, int dst_start, int n) {
    for (int i = 0; i < n; ++i) dst[dst_start + i] = src[src_start + i];
}

// dest may be a.
__DEVICE__ void strcat(__PRIVATE__ const char* a, __PRIVATE__ const char* b, __PRIVATE__ char* dest) {
    const int a_length = strlen(a), b_length = strlen(b);
    strcpy_idx(a, dest, 0, 0, a_length);
    strcpy_idx(b, dest, 0, a_length, b_length);
    dest[a_length + b_length] = 0;
}

__DEVICE__ char digit2char(int digit) { return '0' + digit; }

// Writes the first n characters of a number, its sign included, and a terminator.
__DEVICE__ void int2str(int value, __PRIVATE__ char* out, int n) {
    int count = 0;
    if (value < 0) out[count++] = '-';
    const unsigned int magnitude = abs(value);
    unsigned int unit = 1;
    while (magnitude / unit >= 10) unit *= 10;
    for (; unit > 0 && count < n; unit /= 10) out[count++] = digit2char(magnitude / unit % 10);
    out[count] = 0;
}

#endif

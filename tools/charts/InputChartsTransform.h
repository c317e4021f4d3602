// Test charts drawn into the incoming picture, so that every tool after them works on known colours. Charts stack
// upward in bands from near the bottom of the picture; the colour chart is a box at the top left, or a band of its own
// when the charts fill the picture.
#ifndef INPUT_CHARTS_TRANSFORM_H
#define INPUT_CHARTS_TRANSFORM_H

#include "dctl_color_ops.h"
#include "dctl_hsv.h"
#include "dctl_skin_chart.h"

// The band charts, from the bottom band up. Where two bands share an edge, the later one shows.
typedef enum {
    INPUT_CHART_LUT_CUBE,
    INPUT_CHART_GRAY_RAMP,
    INPUT_CHART_GRADIENT,
    INPUT_CHART_EXPOSURE_RAMP,
    INPUT_CHART_MID_GRAY,
    INPUT_CHART_SKIN,
    INPUT_CHART_COLORCHECKER,
    INPUT_CHART_COUNT,
    INPUT_CHART_NONE = INPUT_CHART_COUNT
} input_chart_e;

// The chart under a pixel, and the pixel's height above its band's bottom edge.
typedef struct {
    input_chart_e chart;
    float height, u;  // The band's height, and u from 0 at its bottom to `height` at its top.
} band_position_t;

__DEVICE__ band_position_t find_band(ic_params_t params, float y) {
    const bool fullscreen = params.chart_size == CHART_SIZE_FULLSCREEN;
    // In rows mode the colour chart is a box, not a band.
    const bool shown[INPUT_CHART_COUNT] = {params.hald_image,
                                           params.gray_ramp,
                                           params.smoothness_chart,
                                           params.exposure_ramp,
                                           params.mid_gray_patch,
                                           params.skin_chart,
                                           params.draw_colorchecker && fullscreen};
    int count = 0;
    for (int i = 0; i < INPUT_CHART_COUNT; ++i) count += shown[i] ? 1 : 0;

    band_position_t found = {INPUT_CHART_NONE, 0.0f, 0.0f};
    if (count == 0) return found;
    found.height = fullscreen ? 1.0f / count : 0.075f;
    float bottom = fullscreen ? 1.0f : 0.9f;
    for (int i = 0; i < INPUT_CHART_COUNT; ++i) {
        if (!shown[i]) continue;
        if (y >= bottom - found.height && y <= bottom) {
            found.chart = (input_chart_e)i;
            found.u = bottom - y;
        }
        bottom -= found.height;
    }
    return found;
}

// The rows-mode colour chart: 0.572 picture heights wide and 0.3033 high, at most half the picture's width.
__DEVICE__ float2 colorchecker_box_size(float aspect) {
    const float2 size = make_float2(0.18333f * 1.3f * 2.40f / aspect, 0.233333f * 1.3f);
    return size.x > 0.5f ? size * (0.5f / size.x) : size;
}

// 33 squares side by side, each a 33 × 33 grid: red grows to the right, green upward, blue from square to square.
__DEVICE__ float3 lut_cube_code_values(float x, band_position_t band) {
    const int cell = _imini((int)_floorf(x * 33.0f * 33.0f), 33 * 33 - 1);
    const int row = _imini((int)_floorf(band.u / (band.height / 33.0f)), 32);
    return make_float3((float)(cell % 33), (float)row, (float)(cell / 33)) / 32.0f;
}

// Rows at whole stops around mid grey, each a mix from the hue on the left to its complement on the right.
__DEVICE__ float3 gradient_chart(float x, band_position_t band, ic_params_t params) {
    const int rows = params.chart_size == CHART_SIZE_FULLSCREEN ? params.num_exposure_steps : 5;
    const int row = _imini((int)_floorf(rows * band.u / band.height) + 1, rows);
    const float value = 0.18f * _exp2f((float)(row - (rows - 1) / 2));
    const float hue = deg_to_rad(params.smoothness_chart_hue);
    return mixf3(hsv_to_rgb(make_float3(hue, 1.0f, value)), hsv_to_rgb(make_float3(hue + PI, 1.0f, value)), x);
}

// Steps a stop apart from left to right, with mid grey in the middle.
__DEVICE__ float3 exposure_ramp(float x, int steps) {
    const int step = _imini((int)_floorf(x * steps), steps - 1);
    return splat3(0.18f * _exp2f((float)(step - steps / 2)));
}

// The patches in order from the bottom left, rightward and then upward.
__DEVICE__ int skin_chart_index(float x, band_position_t band, chart_size_e size) {
    const int rows = size == CHART_SIZE_FULLSCREEN ? 6 : 3, columns = size == CHART_SIZE_FULLSCREEN ? 11 : 22;
    const int row = _imini((int)_floorf(rows * band.u / band.height), rows - 1);
    return row * columns + (int)_floorf(x * (columns - 0.01f));
}

__DEVICE__ float3 input_charts_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                         ic_params_t params, color_space_t color_space) {
    const float3 in = make_float3(p_R, p_G, p_B);
    const float aspect = params.active_aspect_ratio;
    // Letterbox and pillarbox bars, and pixels that no chart covers, keep their values exactly.
    if (!is_inside_bounds(get_image_bounds(p_Width, p_Height, aspect), p_X, p_Y)) return in;
    const float2 position = scale_inputs_for_charts(p_Width, p_Height, p_X, p_Y, aspect);
    const float x = position.x, y = position.y;
    if (x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f) return in;

    band_position_t band = find_band(params, y);
    float2 chart_origin = make_float2(0.0f, y + band.u - band.height), chart_size = make_float2(1.0f, band.height);
    const float2 box = colorchecker_box_size(aspect);
    if (params.draw_colorchecker && params.chart_size == CHART_SIZE_ROWS && x <= box.x && y <= box.y) {
        band.chart = INPUT_CHART_COLORCHECKER;
        chart_origin = make_float2(0.0f, 0.0f);
        chart_size = box;
    }

    const color_space_t working = make_color_space(color_space.primaries, TF_LINEAR);
    const color_space_t xyz = make_color_space(PRIMARIES_XYZ, TF_LINEAR);
    switch (band.chart) {
        // These two are code values of the clip's own encoding.
        case INPUT_CHART_LUT_CUBE:
            return color_space_conversion(lut_cube_code_values(x, band), color_space, working, true);
        case INPUT_CHART_GRAY_RAMP: return color_space_conversion(splat3(x), color_space, working, true);
        case INPUT_CHART_GRADIENT: return gradient_chart(x, band, params);
        case INPUT_CHART_EXPOSURE_RAMP: return exposure_ramp(x, params.num_exposure_steps);
        case INPUT_CHART_MID_GRAY: return splat3(0.18f);
        case INPUT_CHART_SKIN:
            return color_space_conversion(get_skin_chart_patch_xyz(skin_chart_index(x, band, params.chart_size)), xyz,
                                          working, true);
        case INPUT_CHART_COLORCHECKER:
            return chart_xyz_to_rgb(get_colorchecker_xyz((position - chart_origin) / chart_size), working);
        default: return in;
    }
}

#endif

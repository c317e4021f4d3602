// The 24-patch ColorChecker chart.
#ifndef DCTL_COLORCHECKER_H
#define DCTL_COLORCHECKER_H

#include "chart_tables.h"
#include "color_spaces.h"
#include "dctl_spherical.h"

// The published L*a*b* values for charts made after November 2014, row by row from the top left.
// clang-format off
__CONSTANT__ float colorchecker_colors_official_lab[24][3] = {
    {37.54f,  14.37f,  14.92f},  // dark skin
    {64.66f,  19.27f,  17.50f},  // light skin
    {49.32f,  -3.82f, -22.54f},  // blue sky
    {43.46f, -12.74f,  22.72f},  // foliage
    {54.94f,   9.61f, -24.79f},  // blue flower
    {70.48f, -32.26f,  -0.37f},  // bluish green
    {62.73f,  35.83f,  56.50f},  // orange
    {39.43f,  10.75f, -45.17f},  // purplish blue
    {50.57f,  48.64f,  16.67f},  // moderate red
    {30.10f,  22.54f, -20.87f},  // purple
    {71.77f, -24.13f,  58.19f},  // yellow green
    {71.51f,  18.24f,  67.37f},  // orange yellow
    {28.37f,  15.42f, -49.80f},  // blue
    {54.38f, -39.72f,  32.27f},  // green
    {42.43f,  51.05f,  28.62f},  // red
    {81.80f,   2.67f,  80.41f},  // yellow
    {50.63f,  51.28f, -14.12f},  // magenta
    {49.57f, -29.71f, -28.32f},  // cyan
    {95.19f,  -1.03f,   2.93f},  // white
    {81.29f,  -0.57f,   0.44f},  // neutral 8
    {66.89f,  -0.75f,  -0.06f},  // neutral 6.5
    {50.76f,  -0.13f,   0.14f},  // neutral 5
    {35.63f,  -0.46f,  -0.48f},  // neutral 3.5
    {20.64f,   0.07f,  -0.46f},  // black
};
// clang-format on

// Spherical hues, in radians.
typedef struct {
    float red_hue, yellow_hue, green_hue, cyan_hue, blue_hue, magenta_hue;
} primary_hues_t;

__DEVICE__ primary_hues_t make_primary_hues(float red, float yellow, float green, float cyan, float blue,
                                            float magenta) {
    const primary_hues_t hues = {red, yellow, green, cyan, blue, magenta};
    return hues;
}

// Chart colours travel as XYZ under illuminant E, the white of PRIMARIES_XYZ.
__DEVICE__ float3 chart_lab_to_xyz(float3 lab, float2 illuminant) {
    float adaptation[3][3];
    bradford_adaptation_matrix(adaptation, illuminant, WHITE_E);
    return mv_33_3(adaptation, LAB_to_XYZ(lab, illuminant));
}

__DEVICE__ float3 chart_xyz_to_rgb(float3 xyz, color_space_t color_space) {
    return color_space_conversion(xyz, make_color_space(PRIMARIES_XYZ, TF_LINEAR), color_space, true);
}

// The table is taken as relative to illuminant A.
__DEVICE__ float3 get_colorchecker_patch_xyz(int row, int col) {
    __CONSTANTREF__ float* lab = colorchecker_colors_official_lab[col + 6 * row];
    return chart_lab_to_xyz(make_float3(lab[0], lab[1], lab[2]), WHITE_A);
}

// The chart as a picture in the unit square, with y = 0 at the top: the patches on black.
__DEVICE__ float3 get_colorchecker_xyz(float2 position) {
    const float outer_border = 0.01f, inner_border = 0.05f;
    const float2 cell = ((position - 0.5f) / (1.0f - 2.0f * outer_border) + 0.5f) * make_float2(6.0f, 4.0f);
    const float2 within = cell - _floorf(cell);
    const bool on_chart = cell.x >= 0.0f && cell.y >= 0.0f && cell.x < 6.0f && cell.y < 4.0f;
    const bool on_patch =
        _fminf(within.x, within.y) >= inner_border && _fmaxf(within.x, within.y) < 1.0f - inner_border;
    return on_chart && on_patch ? get_colorchecker_patch_xyz((int)cell.y, (int)cell.x) : splat3(0.0f);
}

// The chart's third row holds the primaries and secondaries. One adaptation and one conversion serve all six.
__DEVICE__ primary_hues_t derive_primary_hues_colorchecker(color_space_t space) {
    float adaptation[3][3], conversion[3][3], to_space[3][3];
    bradford_adaptation_matrix(adaptation, WHITE_A, WHITE_E);
    primaries_conversion_matrix(conversion, PRIMARIES_XYZ, space.primaries, true);
    mm_33_33(to_space, conversion, adaptation);
    float hues[6];
    for (int col = 0; col < 6; ++col) {
        __CONSTANTREF__ float* lab = colorchecker_colors_official_lab[2 * 6 + col];
        const float3 xyz = LAB_to_XYZ(make_float3(lab[0], lab[1], lab[2]), WHITE_A);
        hues[col] = spherical_hue(linear_to_log_f3(mv_33_3(to_space, xyz), space.transfer_function));
    }
    return make_primary_hues(hues[2], hues[3], hues[1], hues[5], hues[0], hues[4]);
}

__DEVICE__ primary_hues_t get_primary_hues_colorchecker(color_space_t space) {
    if (!is_tabulated_primaries(space.primaries) || space.transfer_function != TF_LINEAR) {
        return derive_primary_hues_colorchecker(space);
    }
    __CONSTANTREF__ float* hues = colorchecker_primary_hues_table[space.primaries];
    return make_primary_hues(hues[0], hues[1], hues[2], hues[3], hues[4], hues[5]);
}

__DEVICE__ primary_hues_t get_primary_hues_uniform() {
    return make_primary_hues(0.0f, PI / 3.0f, 2.0f * PI / 3.0f, PI, 4.0f * PI / 3.0f, 5.0f * PI / 3.0f);
}

#endif

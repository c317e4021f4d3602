// The skin chart, and the reference skin colour.
#ifndef DCTL_SKIN_CHART_H
#define DCTL_SKIN_CHART_H

#include "colorchecker.h"

// L*a*b* relative to D50, from dark to light.
// clang-format off
__CONSTANT__ float skin_patches_lab[66][3] = {
    {29.39f,  5.64f,  8.36f}, {29.72f,  7.34f,  8.55f}, {29.97f,  6.55f,  8.18f},
    {32.33f,  9.24f, 10.05f}, {32.58f,  7.76f, 10.96f}, {33.05f,  8.16f, 11.22f},
    {33.83f, 10.70f, 12.73f}, {34.28f,  9.85f, 11.04f}, {34.47f,  9.90f, 13.74f},
    {35.07f,  9.50f, 13.37f}, {35.27f, 10.32f, 14.92f}, {35.28f,  9.62f, 14.83f},
    {39.95f, 12.72f, 17.73f}, {40.12f, 12.48f, 18.17f}, {41.21f, 12.81f, 16.98f},
    {44.68f, 14.41f, 20.42f}, {45.19f, 14.06f, 20.98f}, {45.81f, 14.83f, 19.70f},
    {45.85f, 17.10f, 18.76f}, {49.61f, 14.89f, 22.43f}, {50.06f, 18.61f, 20.83f},
    {50.09f, 15.76f, 22.38f}, {50.84f, 15.40f, 21.73f}, {53.41f, 12.94f, 20.02f},
    {53.79f, 15.15f, 22.84f}, {54.15f, 18.83f, 20.47f}, {54.34f, 14.57f, 20.28f},
    {54.43f, 15.20f, 22.31f}, {57.14f, 14.21f, 21.99f}, {57.49f, 17.50f, 19.05f},
    {57.72f, 14.58f, 20.35f}, {57.79f, 14.79f, 21.26f}, {60.33f, 14.16f, 19.03f},
    {60.40f, 16.72f, 18.04f}, {60.45f, 14.08f, 21.89f}, {60.58f, 13.93f, 20.75f},
    {60.73f, 15.02f, 21.41f}, {63.62f, 12.68f, 17.29f}, {63.70f, 12.51f, 18.16f},
    {65.83f, 12.08f, 17.80f}, {65.91f, 11.69f, 16.74f}, {66.15f, 11.54f, 16.81f},
    {66.37f, 12.77f, 17.07f}, {67.30f, 10.65f, 16.23f}, {67.33f, 11.87f, 16.00f},
    {67.54f, 11.42f, 15.58f}, {67.57f, 11.00f, 17.14f}, {68.24f, 10.47f, 15.15f},
    {69.49f, 10.88f, 14.92f}, {69.55f, 11.45f, 15.11f}, {69.65f,  9.96f, 15.65f},
    {69.71f, 10.53f, 15.38f}, {70.55f, 10.02f, 15.52f}, {71.08f, 10.77f, 14.83f},
    {71.14f, 11.46f, 15.05f}, {71.14f, 10.65f, 15.69f}, {71.39f, 13.36f, 14.15f},
    {71.46f, 10.11f, 14.36f}, {71.78f, 10.71f, 15.28f}, {71.88f,  9.83f, 15.22f},
    {71.99f, 10.92f, 14.69f}, {72.51f, 10.20f, 15.03f}, {72.64f,  8.95f, 14.02f},
    {72.79f, 11.14f, 14.17f}, {73.10f,  8.35f,  9.94f}, {73.55f, 10.62f, 14.12f},
};
// clang-format on

// The one colour by which every skin-aware tool steers, relative to D50. It is not derived from the patches above.
__CONSTANT__ float3 median_skin_tone_lab = make_float3(61.645f, 11.87f, 16.125f);

// Returns the reference skin colour as RGB in color_space, transfer function included. Tabulated
// primaries start from a stored linear colour, others from median_skin_tone_lab. Both must
// describe the same colour: a change to the constant alone would reach only the primaries without
// a table, so the tables have to be regenerated with it.
__DEVICE__ float3 get_median_skin_chart_patch(color_space_t color_space) {
    if (!is_tabulated_primaries(color_space.primaries)) {
        return chart_xyz_to_rgb(chart_lab_to_xyz(median_skin_tone_lab, WHITE_D50), color_space);
    }
    // The primaries value is itself the row number, so the table's rows must follow the order of
    // the enumerators. The test above keeps the index inside the table.
    __CONSTANTREF__ float* rgb = median_skin_rgb_table[color_space.primaries];
    const float3 linear = make_float3(rgb[0], rgb[1], rgb[2]);
    // The row is already in the right primaries, so only the transfer function is left to apply.
    // For linear BT.709 the result is the row itself, about (0.439, 0.266, 0.191).
    return color_space.transfer_function == TF_LINEAR ? linear
                                                      : linear_to_log_f3(linear, color_space.transfer_function);
}

// The index must lie within 0 to 65, as nothing here checks it. The result is XYZ under illuminant
// E, not RGB, so it still has to pass through chart_xyz_to_rgb for display.
__DEVICE__ float3 get_skin_chart_patch_xyz(int index) {
    __CONSTANTREF__ float* lab = skin_patches_lab[index];
    // The white given here must be the one the patch values are relative to, since the adaptation
    // to illuminant E starts from it.
    return chart_lab_to_xyz(make_float3(lab[0], lab[1], lab[2]), WHITE_D50);
}

#endif

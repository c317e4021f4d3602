// The reference skin colour in the two polar colour models, and the overlay that shows how far hues are from it.
#ifndef DCTL_SKIN_INDICATOR_H
#define DCTL_SKIN_INDICATOR_H

#include "dctl_cylindrical.h"
#include "dctl_legend.h"
#include "dctl_skin_chart.h"

// Linear ones are looked up.
__DEVICE__ bool is_tabulated_skin_space(color_space_t color_space) {
    return is_tabulated_primaries(color_space.primaries) && color_space.transfer_function == TF_LINEAR;
}

__DEVICE__ float3 get_skin_vec_spherical(color_space_t color_space) {
    if (!is_tabulated_skin_space(color_space)) return rgb_to_spherical(get_median_skin_chart_patch(color_space));
    __CONSTANTREF__ float* skin = median_skin_spherical_table[color_space.primaries];
    return make_float3(skin[0], skin[1], skin[2]);
}

__DEVICE__ float3 get_skin_vec_cylindrical(color_space_t color_space) {
    if (!is_tabulated_skin_space(color_space)) return rgb_to_cylindrical(get_median_skin_chart_patch(color_space));
    __CONSTANTREF__ float* skin = median_skin_cylindrical_table[color_space.primaries];
    return make_float3(skin[0], skin[1], skin[2]);
}

// At half strength: hues within 6° of the reference skin hue are drawn at that hue with twice its saturation, hues
// 6° to 13° towards green in green, those as far towards red in magenta. Pixels darker than four stops under mid grey
// are left alone.
__DEVICE__ float3 skin_tone_indicator(float3 rgb, color_space_t space) {
    const float3 skin = get_skin_vec_spherical(space);
    const float3 pixel = rgb_to_spherical(rgb);
    const float hue = pixel.x, near = deg_to_rad(6.0f), far = deg_to_rad(13.0f), turn = 2.0f * PI;
    if (pixel.z <= 0.18f * _sqrtf(3.0f) / 16.0f) return rgb;
    float3 marked;
    if (_fabs(hue - skin.x) <= near) {
        marked = make_float3(skin.x, 2.0f * skin.y, pixel.z);
    } else if (mod(skin.x + near, turn) < hue && hue < mod(skin.x + far, turn)) {
        marked = make_float3(deg_to_rad(80.0f), 0.5f, pixel.z);
    } else if (mod(skin.x - far, turn) < hue && hue < mod(skin.x - near, turn)) {
        marked = make_float3(deg_to_rad(280.0f), 0.5f, pixel.z);
    } else {
        return rgb;
    }
    return mixf3(rgb, spherical_to_rgb(marked), 0.5f);
}

__CONSTANT__ char skin_legend_labels[3][LEGEND_LABEL_LENGTH] = {"Red", "Ok", "Green"};

// The reference skin colour with its hue turned by -10°, 0° and +10°, as the overlay shows each.
__DEVICE__ float3 skin_indicator_legend(float x, float y, float aspect, float3 color, color_space_t space) {
    const legend_layout_t legend = make_legend_layout(3, narrow_legend_width(aspect), 0.2f, true);
    const int chip = legend_chip(legend, x, y);
    if (chip < 0) return color;
    float3 skin = get_skin_vec_spherical(space);
    skin.x += deg_to_rad(10.0f * (chip - 1));
    color = skin_tone_indicator(spherical_to_rgb(skin), space);
    char label[LEGEND_LABEL_LENGTH];
    copy_label(skin_legend_labels[chip], label);
    draw_legend_label(legend, chip, label, splat3(0.0f), x, y, aspect, &color);
    return color;
}

#endif

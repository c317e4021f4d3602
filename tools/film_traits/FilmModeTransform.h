// Film mode: black-and-white film of two spectral sensitivities, or a two-strip colour process.
#ifndef FILM_MODE_TRANSFORM_H
#define FILM_MODE_TRANSFORM_H

#include "dctl_math.h"

// Each weighting sums to 1, so that neutrals keep their value.
__DEVICE__ float3 film_mode_black_and_white(float3 rgb, float3 weights) { return splat3(dot(rgb, weights)); }

__DEVICE__ float3 film_mode_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                      fm_params_t params, color_space_t color_space) {
    const float3 rgb = make_float3(p_R, p_G, p_B);
    switch (params.preset) {
        case FM_PRESET_BLACK_AND_WHITE: return film_mode_black_and_white(rgb, make_float3(0.3f, 0.6f, 0.1f));
        case FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC:
            return film_mode_black_and_white(rgb, make_float3(0.03f, 0.5f, 0.47f));
        // Two strips record red and green only: green prints into blue as well.
        case FM_PRESET_TWO_STRIP: return mixf3(rgb, make_float3(p_R, p_G, p_G), params.blend);
        default: return rgb;
    }
}

#endif

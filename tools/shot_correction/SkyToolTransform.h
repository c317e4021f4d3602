// The sky tool: the sector adjuster aimed at blues, with its contrast 2.5 stops above mid grey.
#ifndef SKY_TOOL_TRANSFORM_H
#define SKY_TOOL_TRANSFORM_H

#include "dctl_sector_adjuster.h"

__DEVICE__ sector_frame_t sky_tool_setup(sk_params_t params, color_space_t color_space) {
    // Pivot, then width, both in stops: the band sits higher than foliage's -1 and is narrower
    // than its 2.
    return sector_tool_setup(params, 2.5f, 1.5f, color_space);
}

// Mixes the adjusted colour with the input by `params.blend`, so a blend of 0 gives back the
// input.
__DEVICE__ float3 sky_tool_pixel(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                 sk_params_t params, sector_frame_t frame) {
    return sector_tool_pixel(make_float3(p_R, p_G, p_B), params, frame);
}

// Rebuilds the frame on each call; a loop over pixels can call the setup once and pass its result
// to `sky_tool_pixel`.
__DEVICE__ float3 sky_tool_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                     sk_params_t params, color_space_t color_space) {
    return sky_tool_pixel(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params, sky_tool_setup(params, color_space));
}

#endif

// The foliage tool: the sector adjuster aimed at greens, with its contrast a stop below mid grey.
#ifndef FOLIAGE_TOOL_TRANSFORM_H
#define FOLIAGE_TOOL_TRANSFORM_H

#include "dctl_sector_adjuster.h"

// Runs once for a set of parameters, as nothing here depends on the pixel. A depth of 0.2 takes
// 0.6 stops off the exposure and adds 0.1 to the saturation factor.
__DEVICE__ sector_frame_t foliage_tool_setup(fo_params_t params, color_space_t color_space) {
    return sector_tool_setup(params, -1.0f, 2.0f, color_space);
}

// The frame must come from the same `params`: blend is read here, everything else from the frame.
// Size and position are not used.
__DEVICE__ float3 foliage_tool_pixel(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                     fo_params_t params, sector_frame_t frame) {
    return sector_tool_pixel(make_float3(p_R, p_G, p_B), params, frame);
}

__DEVICE__ float3 foliage_tool_transform(int p_Width, int p_Height, int p_X, int p_Y, float p_R, float p_G, float p_B,
                                         fo_params_t params, color_space_t color_space) {
    return foliage_tool_pixel(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params,
                              foliage_tool_setup(params, color_space));
}

#endif

// The transform of the graph's first and last nodes. It leaves every pixel opaque.
#ifndef COLOR_SPACE_TRANSFORM_H
#define COLOR_SPACE_TRANSFORM_H

#include "color_spaces.h"

__DEVICE__ float4 color_space_transform(float4 pixel, cst_params_t params) {
    float3 rgb = pixel.xyz;
    if (params.enable) rgb = color_space_conversion(rgb, params.source, params.dest, params.chromatic_adaptation);
    return make_float4(rgb.x, rgb.y, rgb.z, 1.0f);
}

#endif

// The transform of the graph's first and last nodes. It leaves every pixel opaque.
#ifndef COLOR_SPACE_TRANSFORM_H
#define COLOR_SPACE_TRANSFORM_H

#include "color_spaces.h"

__DEVICE__ float4 color_space_transform(float4 pixel, cst_params_t params) {
    float3 rgb = pixel.xyz;
    if (params.enable) rgb = color_space_conversion(rgb, params.source, params.dest, params.chromatic_adaptation);
    return make_float4(rgb.x, rgb.y, rgb.z, 1.0f);
}

/// The work of one thread of either entry kernel.
__DEVICE__ void color_space_transform_pixel(__BUFFER__ input, __BUFFER_WRITE__ output, int x, int y, int width,
                                            int height, cst_params_t params) {
    if (x >= width || y >= height) return;
    _buf2d_write(output, x, y, width, color_space_transform(_buf2d(input, x, y, width), params));
}

#endif

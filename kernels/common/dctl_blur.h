// What the two passes of the Gaussian blur share.
#ifndef DCTL_BLUR_H
#define DCTL_BLUR_H

#include "dctl_color_ops.h"

// One pixel's weighted mean in the making. Its taps go outward in pairs, `offset` pixels to either side. A wide blur
// takes long strides over a coarse mip level, so that their number stays small whatever the radius.
typedef struct {
    image_bounds_rect_t picture;
    int lod;
    int offset, stride;
    int reach;  // Taps go on until one has got this far.
    float falloff;
    float3 sum;
    float weights;
} blur_t;

__DEVICE__ int blur_lod(blur_params_t params) {
    return params.blur_method == TEST_BLUR_METHOD_FULL_QUALITY ? 0 : params.mipmap_level;
}

// A pixel in the bars gets no taps, and so keeps its centre sample.
__DEVICE__ blur_t begin_blur(blur_params_t params, int width, int height, int x, int y, float3 centre) {
    const image_bounds_rect_t picture = get_image_bounds(width, height, params.active_aspect_ratio);
    const float radius = params.blur_radius * width / 4.0f;
    const int reach = is_inside_bounds(picture, x, y) ? (int)(3.0f * radius) : 0;
    const int lod = blur_lod(params);
    const blur_t blur = {picture, lod, 0, 1 << lod, reach, -1.0f / (3.5f * radius * radius), centre, 1.0f};
    return blur;
}

// Moves on to the next pair of taps; false when there is none.
__DEVICE__ bool next_taps(__PRIVATE__ blur_t* blur) {
    if (blur->offset >= blur->reach) return false;
    blur->offset += blur->stride;
    return true;
}

__DEVICE__ void add_taps(__PRIVATE__ blur_t* blur, float4 before, float4 after) {
    const float weight = _expf(blur->falloff * powf2(blur->offset));
    blur->sum += weight * (before.xyz + after.xyz);
    blur->weights += 2.0f * weight;
}

// Mirrors a coordinate into the range (first, last) as often as it takes; the edge pixels are not repeated.
__DEVICE__ int reflect_into(int c, int2 range) {
    if (c >= range.x && c <= range.y) return c;
    const int span = range.y - range.x;
    if (span <= 0) return range.x;
    const int phase = mod_int(c - range.x, 2 * span);
    return range.x + (phase > span ? 2 * span - phase : phase);
}

#endif

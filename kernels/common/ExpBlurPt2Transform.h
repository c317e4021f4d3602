// The vertical pass of the blur, which samples the first pass's result at full resolution.
#ifndef EXP_BLUR_PT2_TRANSFORM_H
#define EXP_BLUR_PT2_TRANSFORM_H

#include "dctl_blur.h"

__DEVICE__ float3 exp_blur_pt2_transform(int p_Width, int p_Height, int p_X, int p_Y, float3 centre,
                                         __TEXTURE_SAMPLE__ p_Input, blur_params_t params) {
    blur_t blur = begin_blur(params, p_Width, p_Height, p_X, p_Y, centre);
    while (next_taps(&blur)) {
        const int below = reflect_into(p_Y - blur.offset, blur.picture.y_bounds);
        const int above = reflect_into(p_Y + blur.offset, blur.picture.y_bounds);
        // At a pixel's centre a sample is the texel itself, and a plain read is many times faster on a CPU device.
        add_taps(&blur, _tex2d(p_Input, p_X, below), _tex2d(p_Input, p_X, above));
    }
    return blur.sum / blur.weights;
}

#endif

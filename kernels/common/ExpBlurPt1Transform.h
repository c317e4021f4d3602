// The horizontal pass of the blur, which samples a mip level of its input.
#ifndef EXP_BLUR_PT1_TRANSFORM_H
#define EXP_BLUR_PT1_TRANSFORM_H

#include "dctl_blur.h"

__DEVICE__ float3 exp_blur_pt1_transform(int p_Width, int p_Height, int p_X, int p_Y, float3 centre,
                                         __TEXTURE_SAMPLE_LOD__(p_Input), blur_params_t params) {
    blur_t blur = begin_blur(params, p_Width, p_Height, p_X, p_Y, centre);
    while (next_taps(&blur)) {
        const int left = reflect_into(p_X - blur.offset, blur.picture.x_bounds);
        const int right = reflect_into(p_X + blur.offset, blur.picture.x_bounds);
        add_taps(&blur, _tex2d_sample_lod(p_Input, left, p_Y, p_Width, p_Height, blur.lod),
                 _tex2d_sample_lod(p_Input, right, p_Y, p_Width, p_Height, blur.lod));
    }
    return blur.sum / blur.weights;
}

#endif

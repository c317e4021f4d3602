// The blur across, which samples a mip level of its input. dctl_blur.h tells what it writes where.
#ifndef EXP_BLUR_PT1_TRANSFORM_H
#define EXP_BLUR_PT1_TRANSFORM_H

#include "dctl_blur.h"

// Writes pixels x to x + __RUN_LENGTH__ − 1 of row y of the first pass's image, those that are in the frame and hold
// anything.
__DEVICE__ void exp_blur_pt1_transform(__FRAME_SPACE__ const blur_frame_t* frame, int p_Width, int x, int y,
                                       __TEXTURE_SAMPLE_LOD__(p_Input), __TEXTURE_WRITE__ p_Output) {
    __MIP_LEVEL__ const level = _mip_level(p_Input, frame->level);
    const int end = _imini(x + __RUN_LENGTH__, p_Width);
    if (frame->pairs == 0 && frame->level == 0) {
        for (int i = x; i < end; ++i) {
            _tex2d_write(p_Output, i, y, p_Width, finite_or_zero(_mip_texel(p_Input, level, i, y, p_Width)));
        }
        return;
    }
    if (frame->pairs == 0) {
        for (int i = x; i < end; ++i) {
            _tex2d_write(p_Output, i, y, p_Width, blur_sample(frame, __TEXTURE_SAMPLE_LOD_PARAM__(p_Input), level, i, y));
        }
        return;
    }
    const int2 rows = frame->picture.y_bounds;
    int r = y;
    bool sampled = !frame->coarse && (y < rows.x || y > rows.y);
    if (frame->coarse && y >= frame->level_size.y) {
        r = y - frame->sampled_rows;
        if (frame->sampled_rows < 0 || r >= frame->level_size.y) return;
        sampled = true;
    }
    float4 run[4];
    if (!sampled && end - x == 4 && blur_across_four(frame, __TEXTURE_SAMPLE_LOD_PARAM__(p_Input), level, x, r, run)) {
        for (int i = 0; i < 4; ++i) _tex2d_write(p_Output, x + i, y, p_Width, run[i]);
        return;
    }
    for (int i = x; i < end; ++i) {
        float4 pixel = blur_sample_across(frame, __TEXTURE_SAMPLE_LOD_PARAM__(p_Input), level, i, r);
        if (!sampled && i >= frame->picture.x_bounds.x && i <= frame->picture.x_bounds.y) {
            pixel.xyz = blur_across(frame, __TEXTURE_SAMPLE_LOD_PARAM__(p_Input), level, i, r);
        }
        _tex2d_write(p_Output, i, y, p_Width, pixel);
    }
}

#endif

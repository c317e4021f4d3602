// The point-spread function drawn into the padded transform field, its peak at element (0, 0) and wrapping round.
#ifndef DIFFUSION_PSF_TRANSFORM_H
#define DIFFUSION_PSF_TRANSFORM_H

#include "dctl_color_ops.h"
#include "dctl_psf.h"

__DEVICE__ float4 diffusion_psf_transform(int p_Width, int p_Height, int p_X, int p_Y, float3 input_rgb,
                                          df_params_t params, color_space_t color_space) {
    const int dx = p_X > p_Width / 2 ? p_Width - p_X : p_X;
    const int dy = p_Y > p_Height / 2 ? p_Height - p_Y : p_Y;
    // Whole distances within a field cannot overflow, so the plain square root serves for the hypotenuse.
    const float s = compute_diffusion_psf(_sqrtf((float)(dx * dx + dy * dy)), params);
    return make_float4(s, s, s, 1.0f);
}

#endif

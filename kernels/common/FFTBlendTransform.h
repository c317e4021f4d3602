// The spectral multiply: convolves each channel of an image with the same channel of a point-spread function.
#ifndef FFT_BLEND_TRANSFORM_H
#define FFT_BLEND_TRANSFORM_H

#include "dctl_fft.h"

__DEVICE__ float4 fft_blend_transform(int p_Width, int p_Height, int p_X, int p_Y, __BUFFER__ p_Image,
                                      __BUFFER__ p_Spread, fft_blend_params_t params) {
    if (params.operation != FFT_BLEND_MULTIPLY_COMPONENTS) return _buf2d(p_Image, p_X, p_Y, p_Width);
    const channel_spectra_t image = remove_interleave(p_Image, p_X, p_Y, p_Width, p_Height);
    const channel_spectra_t spread = remove_interleave(p_Spread, p_X, p_Y, p_Width, p_Height);
    return add_interleave(complex_mul(image.r, spread.r), complex_mul(image.g, spread.g),
                          complex_mul(image.b, spread.b), complex_mul(image.a, spread.a));
}

#endif

// The FFT engines transform R + iG and B + iA. These take such a spectrum apart into its four channels, and back.
#ifndef DCTL_FFT_H
#define DCTL_FFT_H

#include "dctl_complex.h"

typedef struct {
    float2 r, g, b, a;
} channel_spectra_t;

// The frequency -k of k in 0..n - 1, as mod_int(-k, n) gives it, without its division.
__DEVICE__ int opposite_frequency(int k, int n) { return k == 0 ? 0 : n - k; }

// The spectrum of a real channel at -k is the conjugate of that at k, which is what tells two channels apart.
__DEVICE__ channel_spectra_t remove_interleave(__BUFFER__ spectrum, int x, int y, int width, int height) {
    const float4 z = _buf2d(spectrum, x, y, width);
    const float4 opposite = _buf2d(spectrum, opposite_frequency(x, width), opposite_frequency(y, height), width);
    const float2 rg = complex_conj(opposite.xy), ba = complex_conj(opposite.zw);
    const channel_spectra_t channels = {0.5f * (z.xy + rg), complex_div_by_i(0.5f * (z.xy - rg)), 0.5f * (z.zw + ba),
                                        complex_div_by_i(0.5f * (z.zw - ba))};
    return channels;
}

__DEVICE__ float4 add_interleave(float2 r, float2 g, float2 b, float2 a) {
    const float2 rg = r + complex_mul_by_i(g), ba = b + complex_mul_by_i(a);
    return make_float4(rg.x, rg.y, ba.x, ba.y);
}

#endif

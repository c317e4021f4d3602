#include "FFTBlendTransform.h"

__KERNEL__ void fftBlendKernel(__BUFFER__ p_Input, __BUFFER__ p_Input2, __BUFFER_WRITE__ p_Output,
                               __ENTRY_ARGUMENTS__(fft_blend_params_t)) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= p_Width || y >= p_Height) return;
    const float4 element = params->enable ? fft_blend_transform(p_Width, p_Height, x, y, p_Input, p_Input2, *params)
                                          : _buf2d(p_Input, x, y, p_Width);
    _buf2d_write(p_Output, x, y, p_Width, element);
}

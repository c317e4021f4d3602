#include "DiffusionPSFTransform.h"

// The input is bound but not read: the field depends on its position alone.
__KERNEL__ void diffusionPSFKernel(__BUFFER__ p_Input [[buffer(0)]], __BUFFER_WRITE__ p_Output [[buffer(8)]],
                                   __ENTRY_ARGUMENTS__(df_params_t)) {
    const int x = p_Position.x, y = p_Position.y;
    if (x >= p_Width || y >= p_Height) return;
    const float4 element = params.enable
                               ? diffusion_psf_transform(p_Width, p_Height, x, y, splat3(0.0f), params, color_space)
                               : make_float4(0.0f, 0.0f, 0.0f, 1.0f);
    _buf2d_write(p_Output, x, y, p_Width, element);
}

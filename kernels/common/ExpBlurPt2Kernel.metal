#include "ExpBlurPt2Transform.h"

__KERNEL__ void expBlurPt2Kernel(__TEXTURE_SAMPLE__ p_Input [[texture(0)]], __BUFFER_WRITE__ p_Output [[buffer(8)]],
                                 __ENTRY_ARGUMENTS__(blur_params_t)) {
    const int x = p_Position.x, y = p_Position.y;
    if (x >= p_Width || y >= p_Height) return;
    float4 pixel = _tex2d_sample(p_Input, x, y);
    if (params.enable) pixel.xyz = exp_blur_pt2_transform(p_Width, p_Height, x, y, pixel.xyz, p_Input, params);
    _buf2d_write(p_Output, x, y, p_Width, pixel);
}

#include "ExpBlurPt1Transform.h"

__KERNEL__ void expBlurPt1Kernel(__TEXTURE_SAMPLE_LOD__(p_Input) [[texture(0)]],
                                 __TEXTURE_WRITE__ p_Output [[texture(8)]], __ENTRY_ARGUMENTS__(blur_params_t)) {
    const int x = p_Position.x, y = p_Position.y;
    if (x >= p_Width || y >= p_Height) return;
    float4 pixel = _tex2d_sample_lod(p_Input, x, y, p_Width, p_Height, blur_lod(params));
    if (params.enable) {
        pixel.xyz =
            exp_blur_pt1_transform(p_Width, p_Height, x, y, pixel.xyz, __TEXTURE_SAMPLE_LOD_PARAM__(p_Input), params);
    }
    _tex2d_write(p_Output, x, y, pixel);
}

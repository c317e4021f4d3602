#include "ExpBlurPt1Transform.h"

__KERNEL__ void expBlurPt1Kernel(__TEXTURE_SAMPLE_LOD__(p_Input), __TEXTURE_WRITE__ p_Output,
                                 __ENTRY_ARGUMENTS__(blur_params_t)) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= p_Width || y >= p_Height) return;
    float4 pixel = _tex2d_sample_lod(p_Input, x, y, p_Width, p_Height, blur_lod(*params));
    if (params->enable) {
        pixel.xyz =
            exp_blur_pt1_transform(p_Width, p_Height, x, y, pixel.xyz, __TEXTURE_SAMPLE_LOD_PARAM__(p_Input), *params);
    }
    _tex2d_write(p_Output, x, y, pixel);
}

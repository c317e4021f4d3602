#include "DynamicRangeTransform.h"

// p_Input2 holds the blurred masks: shadows in red, highlights in green.
__KERNEL__ void dynamicRangeKernel(__BUFFER__ p_Input, __BUFFER__ p_Input2, __BUFFER_WRITE__ p_Output,
                                   __ENTRY_ARGUMENTS__(dr_params_t)) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= p_Width || y >= p_Height) return;
    float4 pixel = _buf2d(p_Input, x, y, p_Width);
    if (params->enable) {
        const float4 masks = _buf2d(p_Input2, x, y, p_Width);
        pixel.xyz =
            dynamic_range_transform(p_Width, p_Height, x, y, pixel.xyz, masks.x, masks.y, *params, *color_space);
    }
    _buf2d_write(p_Output, x, y, p_Width, pixel);
}

#include "SkyToolTransform.h"

__KERNEL__ void skyToolKernel(__BUFFER__ p_Input, __BUFFER_WRITE__ p_Output, __ENTRY_ARGUMENTS__(sk_params_t)) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= p_Width || y >= p_Height) return;
    float4 pixel = _buf2d(p_Input, x, y, p_Width);
    if (params->enable) {
        pixel.xyz = sky_tool_transform(p_Width, p_Height, x, p_Height - 1 - y, pixel.x, pixel.y, pixel.z, *params,
                                       *color_space);
    }
    _buf2d_write(p_Output, x, y, p_Width, pixel);
}

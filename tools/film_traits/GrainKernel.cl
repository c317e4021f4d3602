#include "GrainTransform.h"

__LANES_HINT__
__KERNEL__ void grainKernel(__BUFFER__ p_Input, __BUFFER_WRITE__ p_Output, __ENTRY_ARGUMENTS__(gr_params_t)) {
    const int y = get_global_id(1);
#if defined(__PIXEL_LANES__)
    // Eight pixels to a thread, and the pixels that end a row, fewer than eight, one by one.
    const int first = __FIRST_OF_LANES__((int)get_global_id(0), p_Width);
    if (first >= p_Width || y >= p_Height) return;
    if (first + __PIXEL_LANES__ <= p_Width) {
        pixel_lanes_t pixels = _buf2d_lanes(p_Input, first, y, p_Width);
        if (params->enable) grain_lanes(&pixels, p_Width, p_Height, first, p_Height - 1 - y, p_CurrTime, *params);
        _buf2d_write_lanes(p_Output, first, y, p_Width, pixels);
        return;
    }
    const int last = p_Width - 1;
#else
    const int first = get_global_id(0);
    if (first >= p_Width || y >= p_Height) return;
    const int last = first;
#endif
    for (int x = first; x <= last; ++x) {
        float4 pixel = _buf2d(p_Input, x, y, p_Width);
        if (params->enable) {
            pixel.xyz =
                grain_transform(p_Width, p_Height, x, p_Height - 1 - y, pixel.xyz, p_CurrTime, *params, *color_space);
        }
        _buf2d_write(p_Output, x, y, p_Width, pixel);
    }
}

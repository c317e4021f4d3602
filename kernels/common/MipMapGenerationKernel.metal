#include "dctl_wrapper.h"

// Level 0 of a blur's input, from which the blit encoder makes the other levels. A NaN or an infinity would spread over
// the blur's whole reach, so it enters as 0.
__KERNEL__ void mipmapBaseKernel(__BUFFER__ p_Input [[buffer(0)]], __TEXTURE_WRITE__ p_Output [[texture(8)]],
                                 constant int& p_Width [[buffer(11)]], constant int& p_Height [[buffer(12)]],
                                 uint2 p_Position [[thread_position_in_grid]]) {
    const int x = p_Position.x, y = p_Position.y;
    if (x >= p_Width || y >= p_Height) return;
    const float4 pixel = _buf2d(p_Input, x, y, p_Width);
    _tex2d_write(p_Output, x, y, p_Width, select(float4(0.0f), pixel, isfinite(pixel)));
}

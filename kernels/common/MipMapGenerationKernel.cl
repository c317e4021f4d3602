#include "dctl_wrapper.h"

// Level 0 of a blur's input. A NaN or an infinity would spread over the blur's whole reach, so it enters as 0.
__KERNEL__ void mipmapBaseKernel(__BUFFER__ p_Input, __TEXTURE_WRITE__ p_Output, int width, int height) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= width || y >= height) return;
    const float4 pixel = _buf2d(p_Input, x, y, width);
    _tex2d_write(p_Output, x, y, select((float4)(0.0f), pixel, isfinite(pixel)));
}

// Averages blocks of 2 × 2 pixels. A source of odd size loses its last column or row. The quarters are taken first, so
// that four values near the largest float do not add up to infinity.
__KERNEL__ void mipmapDownsampleKernel(__TEXTURE__ p_Input, __TEXTURE_WRITE__ p_Output, int dstWidth, int dstHeight) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= dstWidth || y >= dstHeight) return;
    const int right = _imini(2 * x + 1, get_image_width(p_Input) - 1);
    const int above = _imini(2 * y + 1, get_image_height(p_Input) - 1);
    _tex2d_write(p_Output, x, y,
                 0.25f * _tex2d(p_Input, 2 * x, 2 * y) + 0.25f * _tex2d(p_Input, right, 2 * y) +
                     0.25f * _tex2d(p_Input, 2 * x, above) + 0.25f * _tex2d(p_Input, right, above));
}

#include "dctl_wrapper.h"

// Averages blocks of 2 × 2 pixels. A source of odd size loses its last column or row.
__KERNEL__ void mipmapDownsampleKernel(__TEXTURE__ p_Input, __TEXTURE_WRITE__ p_Output, int dstWidth, int dstHeight) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= dstWidth || y >= dstHeight) return;
    const int right = _imini(2 * x + 1, get_image_width(p_Input) - 1);
    const int above = _imini(2 * y + 1, get_image_height(p_Input) - 1);
    const float4 sum = _tex2d(p_Input, 2 * x, 2 * y) + _tex2d(p_Input, right, 2 * y) + _tex2d(p_Input, 2 * x, above) +
                       _tex2d(p_Input, right, above);
    _tex2d_write(p_Output, x, y, 0.25f * sum);
}

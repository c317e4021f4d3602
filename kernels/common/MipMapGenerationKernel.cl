#include "dctl_wrapper.h"

// Averages blocks of 2 × 2 pixels of one level into the next; levels are buffers of float4 pixels, row after row. A
// source of odd size loses its last column or row. Level 0 is the blur's input itself, in which a NaN or an infinity
// would spread over the blur's whole reach, so it enters as 0. The quarters are taken first, so that four values near
// the largest float do not add up to infinity.
__KERNEL__ void mipmapDownsampleKernel(__BUFFER__ p_Input, __BUFFER_WRITE__ p_Output, int srcWidth, int srcHeight,
                                       int dstWidth, int dstHeight) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= dstWidth || y >= dstHeight) return;
    const int left = 2 * x, right = _imini(2 * x + 1, srcWidth - 1);
    const int below = 2 * y, above = _imini(2 * y + 1, srcHeight - 1);
    const float4 zero = (float4)(0.0f);
#define QUARTER(i, j) (0.25f * select(zero, _buf2d(p_Input, i, j, srcWidth), isfinite(_buf2d(p_Input, i, j, srcWidth))))
    _buf2d_write(p_Output, x, y, dstWidth,
                 QUARTER(left, below) + QUARTER(right, below) + QUARTER(left, above) + QUARTER(right, above));
#undef QUARTER
}

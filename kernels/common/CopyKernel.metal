#include "dctl_wrapper.h"

__KERNEL__ void copyKernel(__BUFFER__ p_Input [[buffer(0)]], __BUFFER_WRITE__ p_Output [[buffer(8)]],
                           __ENTRY_ARGUMENTS__(copy_params_t)) {
    const int x = p_Position.x, y = p_Position.y;
    if (x >= p_Width || y >= p_Height) return;
    _buf2d_write(p_Output, x, y, p_Width, _buf2d(p_Input, x, y, p_Width));
}

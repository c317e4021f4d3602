#include "ColorSpaceTransform.h"

__KERNEL__ void colorSpaceTransformInputKernel(__BUFFER__ p_Input, __BUFFER_WRITE__ p_Output,
                                               __ENTRY_ARGUMENTS__(cst_params_t)) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= p_Width || y >= p_Height) return;
    _buf2d_write(p_Output, x, y, p_Width, color_space_transform(_buf2d(p_Input, x, y, p_Width), *params));
}

#include "ColorSpaceTransform.h"

// The graph's first and last nodes: one program, so that it is built once for both.
__KERNEL__ void colorSpaceTransformInputKernel(__BUFFER__ p_Input, __BUFFER_WRITE__ p_Output,
                                               __ENTRY_ARGUMENTS__(cst_params_t)) {
    color_space_transform_pixel(p_Input, p_Output, get_global_id(0), get_global_id(1), p_Width, p_Height, *params);
}

__KERNEL__ void colorSpaceTransformOutputKernel(__BUFFER__ p_Input, __BUFFER_WRITE__ p_Output,
                                                __ENTRY_ARGUMENTS__(cst_params_t)) {
    color_space_transform_pixel(p_Input, p_Output, get_global_id(0), get_global_id(1), p_Width, p_Height, *params);
}

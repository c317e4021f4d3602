#include "ColorSpaceTransform.h"

// The graph's first and last nodes: one library, so that it is built once for both.
__KERNEL__ void colorSpaceTransformInputKernel(__BUFFER__ p_Input [[buffer(0)]],
                                               __BUFFER_WRITE__ p_Output [[buffer(8)]],
                                               __ENTRY_ARGUMENTS__(cst_params_t)) {
    color_space_transform_pixel(p_Input, p_Output, p_Position.x, p_Position.y, p_Width, p_Height, params);
}

__KERNEL__ void colorSpaceTransformOutputKernel(__BUFFER__ p_Input [[buffer(0)]],
                                                __BUFFER_WRITE__ p_Output [[buffer(8)]],
                                                __ENTRY_ARGUMENTS__(cst_params_t)) {
    color_space_transform_pixel(p_Input, p_Output, p_Position.x, p_Position.y, p_Width, p_Height, params);
}

#include "ExpBlurPt2Transform.h"

__KERNEL__ void expBlurPt2Kernel(__TEXTURE__ p_Input [[texture(0)]], __BUFFER_WRITE__ p_Output [[buffer(8)]],
                                 __ENTRY_ARGUMENTS__(blur_params_t)) {
    __FRAME_CONSTANTS__(blur_frame_t, frame, blur_frame(params, p_Width, p_Height));
    const int x = p_Position.x, y = p_Position.y;
    if (x >= p_Width || y >= p_Height || x % __RUN_LENGTH__ != 0) return;
    // Every thread works its row's weights out for itself.
    const blur_rows_t rows = blur_rows(&frame, y);
    exp_blur_pt2_transform(&frame, &rows, p_Width, x, y, p_Input, p_Output);
}

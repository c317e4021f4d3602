#include "ExpBlurPt2Transform.h"

__KERNEL__ void expBlurPt2Kernel(__TEXTURE__ p_Input, __BUFFER_WRITE__ p_Output, __ENTRY_ARGUMENTS__(blur_params_t)) {
    __FRAME_CONSTANTS__(blur_frame_t, frame, blur_frame(*params, p_Width, p_Height));
    const int x = get_global_id(0), y = get_global_id(1);
    // The threads of an even row take the next row too, and each of their texels once for both. Two of them work out
    // the two rows' weights; a run finds them only where its group holds those two threads.
    const int pair = y - y % 2;
    __local blur_rows_t rows[2];
    if (get_local_id(0) < 2 && get_local_id(1) == 0) rows[get_local_id(0)] = blur_rows(&frame, pair + get_local_id(0));
    barrier(CLK_LOCAL_MEM_FENCE);
    if (x >= p_Width || y >= p_Height || x % __RUN_LENGTH__ != 0 || y != pair) return;
    if (y + 1 < p_Height && blur_down_two_rows(&frame, rows, p_Width, x, y, p_Input, p_Output)) return;
    exp_blur_pt2_transform(&frame, &rows[0], p_Width, x, y, p_Input, p_Output);
    if (y + 1 < p_Height) exp_blur_pt2_transform(&frame, &rows[1], p_Width, x, y + 1, p_Input, p_Output);
}

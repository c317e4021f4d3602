#include "ExpBlurPt1Transform.h"

__KERNEL__ void expBlurPt1Kernel(__TEXTURE_SAMPLE_LOD__(p_Input), __TEXTURE_WRITE__ p_Output,
                                 __ENTRY_ARGUMENTS__(blur_params_t)) {
    __FRAME_CONSTANTS__(blur_frame_t, frame, blur_frame(*params, p_Width, p_Height));
    const int x = get_global_id(0), y = get_global_id(1);
    int2 run;
    if (x >= p_Width || y >= p_Height || !blur_run_of(&frame, p_Width, x, y, &run)) return;
    exp_blur_pt1_transform(&frame, p_Width, run.x, run.y, __TEXTURE_SAMPLE_LOD_PARAM__(p_Input), p_Output);
}

#include "DiffusionBlendTransform.h"

__TWO_INPUT_TOOL_KERNEL__(diffusionBlendKernel, diffusion_blend_transform, df_params_t, second)

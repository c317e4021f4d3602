// The two-pass blur as a tool sets it for a frame.
#pragma once

#include "kernels/common/param_structs.h"

namespace vl {

/// A blur of `radius` quarters of the width, from the coarsest mip level that keeps it smooth, inside the active
/// picture.
blur_params_t toolBlur(float radius, channel_e channel, float aspect, int width, int height, bool enable);

}  // namespace vl

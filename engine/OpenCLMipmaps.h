// Mip chains for OpenCL, which has no mip-mapped images: each level is an image of its own.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "kernels/common/param_structs.h"
#include "platform/OpenCL.h"

namespace vl {

/// The level images below a base image, from level 1 on. It only grows, so builds of different depths share images.
using MipChain = std::vector<cl::Memory>;

/// What a kernel binds for a level-of-detail input: the base image first, the deepest level repeated at the end.
using MipLevels = std::array<cl_mem, MAXMIPS>;

/// Copies a buffer into a base image of the same size, with non-finite channels as 0. Reports its own failure to build.
cl_int fillBaseLevel(cl_context context, cl_command_queue queue, cl_device_id device, cl_mem buffer, cl_mem base,
                     int width, int height);

/// Halves the base image again and again, until there are `levels` levels or a single pixel. Empty on failure.
std::optional<MipLevels> generateMipmapsInPlace(cl_context context, cl_command_queue queue, cl_device_id device,
                                                MipChain& chain, cl_mem base, int width, int height, int levels);

}  // namespace vl

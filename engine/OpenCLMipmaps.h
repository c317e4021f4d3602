// Mip chains for OpenCL, which has no mip-mapped images: each level is a buffer of its own, of float4 pixels row after
// row, and level 0 is the buffer that the chain is made from.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "kernels/common/param_structs.h"
#include "platform/OpenCL.h"

namespace vl {

/// The levels below the base, from level 1 on. It only grows, so builds of different depths share buffers.
using MipChain = std::vector<cl::Memory>;

/// What a kernel binds for a level-of-detail input: the base first, the deepest level repeated at the end.
using MipLevels = std::array<cl_mem, MAXMIPS>;

/// Halves the base again and again, until there are `levels` levels or a single pixel. Empty on failure.
std::optional<MipLevels> generateMipmapsInPlace(cl_context context, cl_command_queue queue, cl_device_id device,
                                                MipChain& chain, cl_mem base, int width, int height, int levels);

}  // namespace vl

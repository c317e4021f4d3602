// The ways a host can hand the plug-in a frame. Tests of pictures render on all of them and compare.
#pragma once

#include <span>

#include "tests/support/TestSupport.h"

namespace vl::test {

enum class RenderPath {
    OpenCLQueue,  ///< Device buffers on the host's OpenCL queue.
    HostMemory,   ///< Host memory, graded on the plug-in's own OpenCL context.
    Metal,        ///< Metal buffers on the host's Metal queue, of the CPU back end.
};

/// Every path that this build renders on.
std::span<const RenderPath> renderPaths();
const char* nameOf(RenderPath path);

/// Throws ActionError when the render fails.
Frame renderOn(RenderPath path, host::Instance& instance, const Frame& source, double time = 0);

/// Renders on every path and expects the frames to agree within `tolerance` × max(1, the pixel's largest |channel|);
/// returns the frame of the host's OpenCL queue.
Frame renderOnEveryPath(host::Instance& instance, const Frame& source, double time = 0, double tolerance = 1e-5);

}  // namespace vl::test

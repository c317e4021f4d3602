#include "tests/support/RenderPaths.h"

namespace vl::test {

std::span<const RenderPath> renderPaths() {
    static constexpr RenderPath kPaths[] = {RenderPath::OpenCLQueue, RenderPath::HostMemory};
    return kPaths;
}

const char* nameOf(RenderPath path) {
    switch (path) {
        case RenderPath::OpenCLQueue: return "the host's OpenCL queue";
        case RenderPath::HostMemory: return "host memory";
    }
    return "?";
}

Frame renderOn(RenderPath path, host::Instance& instance, const Frame& source, double time) {
    return host::renderFrame(instance, source, path == RenderPath::OpenCLQueue ? &device() : nullptr, time);
}

Frame renderOnEveryPath(host::Instance& instance, const Frame& source, double time, double tolerance) {
    const Frame reference = renderOn(RenderPath::OpenCLQueue, instance, source, time);
    for (const RenderPath path : renderPaths()) {
        if (path == RenderPath::OpenCLQueue) continue;
        EXPECT_TRUE(framesNear(renderOn(path, instance, source, time), reference, tolerance))
            << "on " << nameOf(path) << ", against " << nameOf(RenderPath::OpenCLQueue);
    }
    return reference;
}

}  // namespace vl::test

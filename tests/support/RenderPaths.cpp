/*
 * Renders a frame by each route a host can offer and checks that the pictures agree. The frame of
 * the OpenCL queue is the reference; the other paths get the same instance, source and time and
 * are compared with it. A disagreement is a non-fatal test failure, so the remaining paths still
 * run and the reference is returned all the same.
 */
#include "tests/support/RenderPaths.h"

#include <limits>

namespace vl::test {

std::span<const RenderPath> renderPaths() {
    static constexpr RenderPath kPaths[] = {RenderPath::OpenCLQueue, RenderPath::HostMemory, RenderPath::Metal};
    return kPaths;
}

const char* nameOf(RenderPath path) {
    switch (path) {
        case RenderPath::OpenCLQueue: return "the host's OpenCL queue";
        case RenderPath::HostMemory: return "host memory";
        case RenderPath::Metal: return "the host's Metal queue";
    }
    // Reached only by a value outside the enumeration. Without a default label, a compiler can
    // warn when a new path lacks its name.
    return "?";
}

Frame renderOn(RenderPath path, host::Instance& instance, const Frame& source, double time) {
    if (path == RenderPath::Metal) return host::renderFrame(instance, source, metalDevice(), time);
    // The null device stands for the host memory path.
    return host::renderFrame(instance, source, path == RenderPath::OpenCLQueue ? &device() : nullptr, time);
}

namespace {

/// Each channel within tolerance × max(1, the largest |channel| of the expected pixel). The paths differ in their
/// maths libraries, so a channel near 0 beside large ones differs by the rounding of the large ones.
testing::AssertionResult framesAgree(const Frame& actual, const Frame& expected, double tolerance) {
    // With unequal pixel counts the loop is skipped, and the size check at the end reports it.
    for (size_t i = 0; i < actual.pixels.size() && actual.pixels.size() == expected.pixels.size(); ++i) {
        double scale = 1;
        // For an expected pixel of (1000, 0, 0, 1), a tolerance of 1e-5 allows 0.01 in all four
        // channels, the zeros included.
        for (const float c : expected.pixels[i]) scale = std::max(scale, std::abs(double(c)));
        for (int c = 0; c < 4; ++c) {
            const double is = actual.pixels[i][c], wanted = expected.pixels[i][c];
            // A NaN on either side makes this false and so fails the frame.
            if (std::abs(is - wanted) <= tolerance * scale) continue;
            return testing::AssertionFailure() << "channel " << c << " of pixel (" << i % actual.width << ", "
                                               << i / actual.width << ") is " << is << ", not " << wanted;
        }
    }
    // Frames of 2 x 6 and 3 x 4 have equal pixel counts and pass the loop's condition; this tells
    // them apart.
    return framesNear(actual, expected, std::numeric_limits<double>::infinity());  // the sizes, and NaNs
}

}  // namespace

Frame renderOnEveryPath(host::Instance& instance, const Frame& source, double time, double tolerance) {
    const Frame reference = renderOn(RenderPath::OpenCLQueue, instance, source, time);
    for (const RenderPath path : renderPaths()) {
        if (path == RenderPath::OpenCLQueue) continue;
        EXPECT_TRUE(framesAgree(renderOn(path, instance, source, time), reference, tolerance))
            << "on " << nameOf(path) << ", against " << nameOf(RenderPath::OpenCLQueue);
    }
    return reference;
}

}  // namespace vl::test

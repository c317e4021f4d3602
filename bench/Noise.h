// The frame that the benchmarks render.
#pragma once

#include <random>

#include "host/Frame.h"

namespace vl::bench {

/// Codes across the range of a log image, with far more saturated colours than a photograph has.
inline host::Frame noise(int width, int height) {
    std::mt19937 generator;
    std::uniform_real_distribution<float> code(0.0f, 0.8f);
    host::Frame frame(width, height);
    for (host::Pixel& pixel : frame.pixels) pixel = {code(generator), code(generator), code(generator), 1};
    return frame;
}

}  // namespace vl::bench

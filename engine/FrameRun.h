// What both runners need to run a frame's nodes.
#pragma once

#include "engine/KernelNode.h"
#include "engine/Sizes.h"
#include "kernels/common/param_structs.h"

namespace vl {

/// The arguments of a runner that describe the frame.
struct FrameCall {
    Size size;
    const float* input;
    float* output;
    bool gpu_buffers;
    float time;
    color_space_t colorSpace;
};

/// Empties a record that was made for another frame size, and gives it this one. True if it had to.
template <class Record>
bool fitToFrame(Record& record, Size size) {
    if (record.width == size.width && record.height == size.height) return false;
    record.cleanup();
    record.width = size.width;
    record.height = size.height;
    return true;
}

/// How an FFT node frames its image: the picture's aspect ratio, and whether a forward transform normalises.
struct FFTFraming {
    float aspect;
    bool normalize;
};

inline FFTFraming fftFramingOf(const KernelNode& node, Size fftSize) {
    const fft_params_t framing = node.params && node.paramsSize >= sizeof(fft_params_t)
                                     ? *static_cast<const fft_params_t*>(node.params)
                                     : fft_params_t{0, true, false};
    const float aspect = framing.crop_to_aspect_ratio
                             ? framing.active_aspect_ratio
                             : static_cast<float>(fftSize.width) / static_cast<float>(fftSize.height);
    return {aspect, framing.normalize && !node.isInverseFFT()};
}

}  // namespace vl

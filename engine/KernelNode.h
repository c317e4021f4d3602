// One pass of the render graph, as the builder hands it to a runner.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vl {

enum IOKind {
    IO_TEXTURE,
    IO_BUFFER,
    IO_LOD_TEXTURE  ///< Inputs only: a buffer that the runner turns into a mip chain before the node runs.
};

// Image ids. 1 and 2 are full-size scratch images, 3 to 5 have the padded FFT size. Buffers and textures with the same
// id are different images.
inline constexpr int kWorkingImage = 0;  ///< Starts as a copy of the input frame.
inline constexpr int kOutputImage = -1;

// These two names stand for no program: they select the FFT engines.
inline constexpr const char* kForwardFFT = "fftKernel";
inline constexpr const char* kInverseFFT = "ifftKernel";

struct KernelNode {
    const char* name = nullptr;    ///< The entry kernel, and the key under which its program is cached.
    const char* source = nullptr;  ///< The whole program text.
    const void* params = nullptr;  ///< Has to stay valid until the runner returns.
    std::uint64_t paramsSize = 0;
    std::vector<int> inputs{kWorkingImage};
    int output = kWorkingImage;
    bool enabled = false;
    int mipLevel = 0;  ///< The deepest level that the kernel samples from an IO_LOD_TEXTURE input.
    IOKind inputKind = IO_BUFFER;
    IOKind outputKind = IO_BUFFER;
    bool inputIsFFTSized = false;
    bool outputIsFFTSized = false;

    bool isInverseFFT() const { return std::string_view(name) == kInverseFFT; }
    bool isFFT() const { return isInverseFFT() || std::string_view(name) == kForwardFFT; }
};

/// A node that reads and writes buffers; the ids say which of them have the FFT size.
template <class Params>
KernelNode bufferNode(const char* name, const char* source, const Params& params, bool enabled, std::vector<int> inputs,
                      int output) {
    constexpr int kFirstFFTSizedImage = 3;
    return {.name = name,
            .source = source,
            .params = &params,
            .paramsSize = sizeof params,
            .inputs = inputs,
            .output = output,
            .enabled = enabled,
            .inputIsFFTSized = inputs[0] >= kFirstFFTSizedImage,
            .outputIsFFTSized = output >= kFirstFFTSizedImage};
}

}  // namespace vl

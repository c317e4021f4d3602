// Two-dimensional FFTs of float RGBA images on Metal, by the algorithm of FFTOpenCLKernel.h: a spectrum is a padded
// field of fftW × fftH float4 elements, the transforms of R + iG and of B + iA, with the zero frequency at (0, 0).
#pragma once

#include <memory>

#include "platform/Metal.h"

namespace vl {

struct FFTMetalKernelImpl;

/// An engine serves one device, and one caller at a time. Failures go to the log and return false.
class FFTMetalKernel {
public:
    FFTMetalKernel();
    ~FFTMetalKernel();

    /// Compiles the program on the first call, and makes buffers whenever the padded size is new. Both lengths must
    /// have the form 2^a · 3^b.
    bool Initialize(const mtl::Device& device, const mtl::CommandQueue& queue, int width, int height, int fftW,
                    int fftH);

    /// Encodes a transform between an image of width × height and a spectrum into the encoder; nothing is committed.
    /// `in` is only read. Framing, bars and normalisation are those of FFTOpenCLKernel::Execute.
    bool Execute(mtl::ComputeCommandEncoder& encoder, const mtl::Buffer& in, const mtl::Buffer& out, int width,
                 int height, bool inverse, bool normalize, float aspect);

    /// True when the engine was made for an image of this size; otherwise initialises it again for one.
    bool ResizeIfNeeded(int width, int height);

private:
    std::unique_ptr<FFTMetalKernelImpl> _impl;
    int _fftW = 0;
    int _fftH = 0;
    bool _initialized = false;
};

}  // namespace vl

// What the OpenCL runner keeps for a context from one frame to the next.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/FFTOpenCLKernel.h"
#include "engine/OpenCLMipmaps.h"

namespace vl {

struct PerContextResources {
    explicit PerContextResources(cl_context context);
    /// Also releases the kernels cached for the context.
    ~PerContextResources();

    /// Releases everything that was made for one frame size. Compiled code stays.
    void cleanup();

    /// Retained, so that no other context can get its address while that is a cache key.
    const cl::Context context;
    /// Held by a run from start to finish. It guards the rest of the record, and the context's cached kernels.
    std::mutex inUse;

    int width = 0;
    int height = 0;
    // Scratch images by id.
    std::unordered_map<int, cl::Memory> buffers;
    std::unordered_map<int, cl::Memory> images;
    std::unordered_map<int, MipChain> mipChains;
    cl::Memory inputBuffer;   ///< The working image.
    cl::Memory outputBuffer;  ///< The output of a call in host memory.
    cl::Memory colorSpaceBuffer;
    std::unique_ptr<FFTOpenCLKernel> fftForward;
    std::unique_ptr<FFTOpenCLKernel> fftInverse;
    /// By kernel name and output id.
    std::unordered_map<std::string, cl::Memory> paramBuffers;
};

/// The context's record, made on first use and kept until the process ends.
PerContextResources& resourcesOf(cl_context context);

}  // namespace vl

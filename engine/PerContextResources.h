// What the OpenCL runner keeps for a context from one frame to the next.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/FFTOpenCLKernel.h"
#include "engine/OpenCLMipmaps.h"

namespace vl {

struct PerContextResources {
    explicit PerContextResources(cl_context context);
    /// Also releases the kernels cached for the context, unless the record was retired.
    ~PerContextResources();

    /// Releases everything that was made for one frame size. Compiled code stays.
    void cleanup();

    /// The references that the context has, ours among them.
    int references() const;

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
    cl::Memory outputBuffer;  ///< The output of a call in host memory that the device cannot use in place.
    cl::Memory colorSpaceBuffer;
    std::unique_ptr<FFTOpenCLKernel> fftForward;
    std::unique_ptr<FFTOpenCLKernel> fftInverse;
    /// By kernel name and output id.
    std::unordered_map<std::string, cl::Memory> paramBuffers;
    /// What the parameter buffers and the colour-space buffer hold, as last written.
    std::unordered_map<cl_mem, std::string> uploaded;

    /// How many of the context's references are ours: the record's own, and one for each object that we made on it.
    /// Counted by the change across each run, since a driver need not say which objects hold a context.
    int ownReferences = 1;
    std::chrono::steady_clock::time_point lastUsed = std::chrono::steady_clock::now();
    /// Forgotten, with everything released: a run that finds this set must look the context up again.
    bool retired = false;
};

/// The context's record, made on first use. Shared, so that a record that another thread forgets stays whole until the
/// run that holds it ends. Before it returns, it forgets the records of contexts that only we still hold and empties
/// those that no run has used for `kIdleRelease`.
std::shared_ptr<PerContextResources> resourcesOf(cl_context context);

/// The context's record, held for a run.
struct HeldResources {
    std::shared_ptr<PerContextResources> record;
    std::unique_lock<std::mutex> lock;
};
HeldResources holdResourcesOf(cl_context context);

inline constexpr std::chrono::seconds kIdleRelease{10};

}  // namespace vl

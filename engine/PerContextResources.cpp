#include "engine/PerContextResources.h"

#include "engine/DAGRunners.h"
#include "engine/OpenCLKernelCache.h"

namespace vl {
namespace {

// Never destroyed: by the time static objects are, the OpenCL driver may be gone.
auto& s_ContextResources = *new std::unordered_map<cl_context, PerContextResources>;
std::mutex s_ContextResourcesMutex;

}  // namespace

PerContextResources::PerContextResources(cl_context handle) : context(handle) { clRetainContext(handle); }

PerContextResources::~PerContextResources() { forgetKernels(context.get()); }

void PerContextResources::cleanup() {
    buffers.clear();
    images.clear();
    mipChains.clear();
    inputBuffer.reset();
    outputBuffer.reset();
    colorSpaceBuffer.reset();
    paramBuffers.clear();
    if (fftForward) fftForward->ReleaseBuffers();
    if (fftInverse) fftInverse->ReleaseBuffers();
    width = height = 0;
}

PerContextResources& resourcesOf(cl_context context) {
    const std::lock_guard lock(s_ContextResourcesMutex);
    return s_ContextResources.try_emplace(context, context).first->second;
}

void CleanupOpenCLDAGResources() {
    const std::lock_guard lock(s_ContextResourcesMutex);
    s_ContextResources.clear();
}

}  // namespace vl

#include "engine/PerContextResources.h"

#include <algorithm>

#include "engine/DAGRunners.h"
#include "engine/OpenCLKernelCache.h"

namespace vl {
namespace {

// Never destroyed: by the time static objects are, the OpenCL driver may be gone.
auto& s_ContextResources = *new std::unordered_map<cl_context, std::shared_ptr<PerContextResources>>;
std::mutex s_ContextResourcesMutex;

/// A driver may keep the last queue that ran a kernel alive while the kernel lives: PoCL does. A host that has given up
/// its context then leaves us that queue's reference besides our own. A host that still holds only a queue looks the
/// same, and loses no more than its compiled programs.
constexpr int kQueueKeptForKernels = 1;

/// Frees what records that no run holds keep without need. Takes s_ContextResourcesMutex first.
void releaseUnneeded(std::chrono::steady_clock::duration idle, cl_context spared) {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(s_ContextResources, [&](auto& entry) {
        PerContextResources& record = *entry.second;
        std::unique_lock lock(record.inUse, std::try_to_lock);
        if (entry.first == spared || !lock) return false;
        // The count of our references can be off when the host made or freed objects during a run. Only with all of
        // ours released is the remainder certainly the host's.
        const bool abandoned = record.references() <= record.ownReferences + kQueueKeptForKernels;
        if (!abandoned && (now - record.lastUsed < idle || !record.width)) return false;
        record.cleanup();
        record.fftForward.reset();
        record.fftInverse.reset();
        forgetKernels(record.context.get());
        record.ownReferences = 1;
        record.retired = record.references() <= record.ownReferences + kQueueKeptForKernels;
        return record.retired;
    });
}

}  // namespace

PerContextResources::PerContextResources(cl_context handle) : context(handle) { clRetainContext(handle); }

PerContextResources::~PerContextResources() {
    if (!retired) forgetKernels(context.get());
}

void PerContextResources::cleanup() {
    buffers.clear();
    images.clear();
    mipChains.clear();
    inputBuffer.reset();
    outputBuffer.reset();
    colorSpaceBuffer.reset();
    paramBuffers.clear();
    uploaded.clear();
    if (fftForward) fftForward->ReleaseBuffers();
    if (fftInverse) fftInverse->ReleaseBuffers();
    width = height = 0;
}

int PerContextResources::references() const {
    cl_uint count = 0;
    clGetContextInfo(context.get(), CL_CONTEXT_REFERENCE_COUNT, sizeof count, &count, nullptr);
    return static_cast<int>(count);
}

std::shared_ptr<PerContextResources> resourcesOf(cl_context context) {
    const std::lock_guard lock(s_ContextResourcesMutex);
    releaseUnneeded(kIdleRelease, context);
    auto& record = s_ContextResources[context];
    if (!record) record = std::make_shared<PerContextResources>(context);
    return record;
}

HeldResources holdResourcesOf(cl_context context) {
    while (true) {
        std::shared_ptr<PerContextResources> record = resourcesOf(context);
        std::unique_lock lock(record->inUse);
        if (!record->retired) return {std::move(record), std::move(lock)};
    }
}

void releaseIdleOpenCLResources(std::chrono::milliseconds idle) {
    const std::lock_guard lock(s_ContextResourcesMutex);
    releaseUnneeded(idle, nullptr);
}

void CleanupOpenCLDAGResources() {
    const std::lock_guard lock(s_ContextResourcesMutex);
    for (auto& [context, record] : s_ContextResources) {
        const std::lock_guard waitForRun(record->inUse);
        record->cleanup();
    }
    s_ContextResources.clear();
}

}  // namespace vl

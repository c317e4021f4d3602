#include "engine/PerDeviceResources.h"

#include <memory>

#include "engine/DAGRunners.h"

namespace vl {
namespace {

struct DeviceRecord {
    mtl::Device device;  ///< Retained, so that no other device can get its address while that is the key.
    std::unique_ptr<PerDeviceResources> resources = std::make_unique<PerDeviceResources>();
};

// Never destroyed: by the time static objects are, the Metal implementation may be gone.
auto& s_DeviceResources = *new std::unordered_map<void*, DeviceRecord>;
std::mutex s_DeviceResourcesMutex;

}  // namespace

void PerDeviceResources::cleanup() {
    textures.clear();
    buffers.clear();
    textureViews.clear();
    inputStaging = {};
    inputBuffer = {};
    outputBuffer = {};
    outputStaging = {};
    fullTextureDescriptor.reset();
    fftTextureDescriptor.reset();
    width = height = 0;
}

PerDeviceResources& resourcesOf(const mtl::Device& device) {
    const std::lock_guard lock(s_DeviceResourcesMutex);
    DeviceRecord& record = s_DeviceResources[device.get()];
    if (!record.device) record.device = device;
    return *record.resources;
}

void CleanupMetalDAGResources() {
    const std::lock_guard lock(s_DeviceResourcesMutex);
    for (auto& [device, record] : s_DeviceResources) {
        const std::lock_guard inUse(record.resources->inUse);
        record.resources->cleanup();
    }
    s_DeviceResources.clear();
}

}  // namespace vl

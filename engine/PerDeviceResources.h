// What the Metal runner keeps for a device from one frame to the next.
#pragma once

#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/Metal.h"

namespace vl {

/// A view of a texture's first levels.
struct TextureViewKey {
    int textureId;
    int levelCount;
    bool operator==(const TextureViewKey&) const = default;
};

struct TextureViewKeyHash {
    size_t operator()(const TextureViewKey& key) const {
        return std::hash<int>()(key.textureId) ^ (std::hash<int>()(key.levelCount) << 16);
    }
};

struct PerDeviceResources {
    /// Releases everything that was made for one frame size.
    void cleanup();

    /// Held by a run from the record's lookup until its command buffer has completed. It guards the rest of the
    /// record, and the device's FFT engines.
    std::mutex inUse;

    int width = 0;
    int height = 0;
    // Scratch images by id. Ids 0 and -1 are never entered.
    std::unordered_map<int, mtl::Texture> textures;
    std::unordered_map<int, mtl::Buffer> buffers;
    std::unordered_map<TextureViewKey, mtl::Texture, TextureViewKeyHash> textureViews;
    mtl::Buffer inputStaging;   ///< Shared: the input of a call in host memory.
    mtl::Buffer inputBuffer;    ///< The working image.
    mtl::Buffer outputBuffer;   ///< The output of a call in host memory.
    mtl::Buffer outputStaging;  ///< Shared: where that output is read back from.
    std::optional<mtl::TextureDescriptor> fullTextureDescriptor;
    std::optional<mtl::TextureDescriptor> fftTextureDescriptor;
};

/// The device's record, made on first use and kept until CleanupMetalDAGResources or the end of the process.
PerDeviceResources& resourcesOf(const mtl::Device& device);

}  // namespace vl

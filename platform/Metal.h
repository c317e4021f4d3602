// The part of Metal that the engine uses, as a thin C++ interface of our own.
//
// Two back ends implement it: on macOS the Metal framework itself, and elsewhere a CPU back end that behaves as Metal
// does (platform/metal_cpu). Each class is a counted reference to one object of the back end, as an id<MTL...> is:
// copying retains, destruction releases, and an empty reference is false. A host's handle (an id<MTLCommandQueue> or
// id<MTLBuffer> passed through OpenFX as a pointer) becomes a reference with `retained`.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#define VL_METAL_API __attribute__((visibility("default")))

namespace vl::mtl {

class VL_METAL_API Handle {
public:
    Handle() = default;
    Handle(const Handle& other);
    Handle(Handle&& other) noexcept : _object(other._object) { other._object = nullptr; }
    Handle& operator=(Handle other) noexcept {
        std::swap(_object, other._object);
        return *this;
    }
    ~Handle();

    explicit operator bool() const { return _object != nullptr; }
    /// The back end's object, as a host would pass it on.
    void* get() const { return _object; }
    bool operator==(const Handle& other) const { return _object == other._object; }

protected:
    /// Takes over a reference that the caller owned.
    static Handle adopt(void* object) {
        Handle handle;
        handle._object = object;
        return handle;
    }
    /// Adds a reference of its own.
    static Handle retain(void* object);

private:
    void* _object = nullptr;
};

/// Makes a typed reference from the back end's object.
#define VL_METAL_REFERENCE(Type)                                                \
    Type() = default;                                                           \
    static Type adopting(void* object) { return Type(Handle::adopt(object)); }  \
    static Type retained(void* object) { return Type(Handle::retain(object)); } \
                                                                                \
private:                                                                        \
    explicit Type(Handle handle) : Handle(std::move(handle)) {}                 \
                                                                                \
public:

enum class StorageMode { Shared, Private };

struct Size3 {
    size_t width, height, depth;
};
struct Origin3 {
    size_t x, y, z;
};

class VL_METAL_API Buffer : public Handle {
public:
    VL_METAL_REFERENCE(Buffer)
    /// Null for private storage.
    void* contents() const;
    size_t length() const;
};

/// Always 2-D RGBA32Float.
struct TextureDescriptor {
    int width = 0;
    int height = 0;
    int mipmapLevelCount = 1;
    bool shaderRead = true;
    bool shaderWrite = true;
    StorageMode storage = StorageMode::Private;
};

class VL_METAL_API Texture : public Handle {
public:
    VL_METAL_REFERENCE(Texture)
    int width() const;
    int height() const;
    int mipmapLevelCount() const;
    /// A view of levels first .. first + count - 1, of the same pixel format and texture type, slice 0.
    Texture newTextureView(int firstLevel, int levelCount) const;
};

class VL_METAL_API Function : public Handle {
public:
    VL_METAL_REFERENCE(Function)
};

class VL_METAL_API Library : public Handle {
public:
    VL_METAL_REFERENCE(Library)
    /// Empty when the library has no function of that name.
    Function newFunction(const char* name) const;
};

class VL_METAL_API ComputePipelineState : public Handle {
public:
    VL_METAL_REFERENCE(ComputePipelineState)
    int threadExecutionWidth() const;
    int maxTotalThreadsPerThreadgroup() const;
};

class VL_METAL_API ComputeCommandEncoder : public Handle {
public:
    VL_METAL_REFERENCE(ComputeCommandEncoder)
    void setComputePipelineState(const ComputePipelineState& pipeline);
    void setBuffer(const Buffer& buffer, size_t offset, int index);
    void setTexture(const Texture& texture, int index);
    /// Copies the bytes at once.
    void setBytes(const void* bytes, size_t length, int index);
    void dispatchThreadgroups(Size3 threadgroups, Size3 threadsPerThreadgroup);
    void endEncoding();
};

class VL_METAL_API BlitCommandEncoder : public Handle {
public:
    VL_METAL_REFERENCE(BlitCommandEncoder)
    void copyBuffer(const Buffer& source, size_t sourceOffset, const Buffer& destination, size_t destinationOffset,
                    size_t size);
    void copyBufferToTexture(const Buffer& source, size_t sourceOffset, size_t bytesPerRow, size_t bytesPerImage,
                             Size3 size, const Texture& destination, int slice, int level, Origin3 origin);
    void copyTextureToBuffer(const Texture& source, int slice, int level, Origin3 origin, Size3 size,
                             const Buffer& destination, size_t destinationOffset, size_t bytesPerRow,
                             size_t bytesPerImage);
    /// Fills every level of the texture from its level 0.
    void generateMipmaps(const Texture& texture);
    void endEncoding();
};

enum class CommandBufferStatus { NotEnqueued, Enqueued, Committed, Scheduled, Completed, Error };

class VL_METAL_API CommandBuffer : public Handle {
public:
    VL_METAL_REFERENCE(CommandBuffer)
    void setLabel(const char* label);
    ComputeCommandEncoder computeCommandEncoder();
    BlitCommandEncoder blitCommandEncoder();
    /// The queue runs its committed command buffers one after the other, in the order of their commits.
    void commit();
    void waitUntilCompleted();
    CommandBufferStatus status() const;
    /// The localized description of the error that ended the command buffer; empty if none did.
    std::string errorDescription() const;
};

class Device;

class VL_METAL_API CommandQueue : public Handle {
public:
    VL_METAL_REFERENCE(CommandQueue)
    Device device() const;
    CommandBuffer commandBuffer() const;
};

struct CompileOptions {
    /// Honoured where the system offers a choice of math mode (macOS 15 and later).
    bool fastMathMode = false;
};

class VL_METAL_API Device : public Handle {
public:
    VL_METAL_REFERENCE(Device)
    /// The system's default device; empty where there is none.
    static Device createSystemDefault();

    CommandQueue newCommandQueue() const;
    /// Empty on failure.
    Buffer newBuffer(size_t length, StorageMode storage) const;
    Texture newTexture(const TextureDescriptor& descriptor) const;
    /// Compiles a program's text. On failure, empty, with the compiler's description in `error`.
    Library newLibrary(const char* source, const CompileOptions& options, std::string& error) const;
    ComputePipelineState newComputePipelineState(const Function& function, std::string& error) const;
};

#undef VL_METAL_REFERENCE

}  // namespace vl::mtl

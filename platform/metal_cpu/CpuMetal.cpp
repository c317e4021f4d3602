// The Metal interface on the CPU. Objects are counted as Metal's are; a command queue runs its command buffers on a
// thread of its own, in the order of their commits; a dispatch runs its threadgroups in parallel on the pool.
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Metal.h"
#include "platform/metal_cpu/LibraryBuilder.h"
#include "platform/metal_cpu/Workers.h"

namespace vl::metal_cpu {
namespace {

// The count starts at one, the reference of whoever called new. A handle's `adopting` takes that
// one over, while a Ref adds its own.
struct Object {
    virtual ~Object() = default;
    void retain() { ++references; }
    void release() {
        // Decrement and test are one atomic step, so of two threads letting go at once just one
        // sees zero and deletes.
        if (--references == 0) delete this;
    }
    std::atomic<int> references = 1;
};

/// A counted reference inside the back end.
template <class T>
class Ref {
public:
    Ref() = default;
    /// Adds a reference.
    explicit Ref(T* object) : _object(object) {
        if (_object) _object->retain();
    }
    Ref(const Ref& other) : Ref(other._object) {}
    // The argument is taken by value, so the new reference exists before the old one is dropped,
    // even on self-assignment. The old object is released as `other` goes out of scope.
    Ref& operator=(Ref other) {
        std::swap(_object, other._object);
        return *this;
    }
    ~Ref() {
        if (_object) _object->release();
    }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    T* get() const { return _object; }
    explicit operator bool() const { return _object; }

private:
    T* _object = nullptr;
};

// The handle's pointer is untyped, so the caller must name the type it was made with. An empty
// handle gives null.
template <class T>
T* from(const mtl::Handle& handle) {
    return static_cast<T*>(static_cast<Object*>(handle.get()));
}

/// Storage that is aligned for any vector type, and zeroed as a new Metal buffer is.
struct AlignedBytes {
    // The size is rounded up to a multiple of 64 and is at least 64, so that length 0 still yields
    // a pointer: 100 becomes (100 + 63) / 64 * 64 = 128. `bytes` is null when the allocation
    // fails.
    explicit AlignedBytes(size_t length)
        : bytes(static_cast<std::byte*>(std::aligned_alloc(64, std::max<size_t>(64, (length + 63) / 64 * 64)))) {
        if (bytes) std::memset(bytes, 0, length);
    }
    ~AlignedBytes() { std::free(bytes); }
    AlignedBytes(const AlignedBytes&) = delete;
    std::byte* bytes;
};

// `storage` does not change where the bytes live; it decides whether Buffer::contents hands out
// their address.
struct BufferObject : Object {
    BufferObject(size_t length, mtl::StorageMode storage) : memory(length), length(length), storage(storage) {}
    AlignedBytes memory;
    const size_t length;
    const mtl::StorageMode storage;
};

// One allocation per level, shared by a texture and its views and freed with the last of them.
struct TextureStorage {
    std::vector<std::unique_ptr<AlignedBytes>> levels;
    std::vector<vl_metal_level> sizes;
};

// `levels` holds plain pointers into `storage`, so a view must take both. Sharing the storage
// keeps it usable after the texture it came from is released.
struct TextureObject : Object {
    std::shared_ptr<TextureStorage> storage;
    vl_metal_texture levels{};  ///< What a kernel sees: the texture's own levels, or the view's.
};

// Halves the longer side, rounding down, until it is 1: for 5 × 3 the sides 5, 2 and 1 give 3
// levels.
int levelCountFor(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

struct LibraryObject : Object {
    const vl_metal_library* table = nullptr;
};

struct FunctionObject : Object {
    Ref<LibraryObject> library;
    const vl_metal_entry* entry = nullptr;
};

// Holds the function, which holds its library, so a caller may drop both handles once it has a
// pipeline.
struct PipelineObject : Object {
    Ref<FunctionObject> function;
};

constexpr int kExecutionWidth = 32;
// Both the limit that callers are told and the one that dispatchThreadgroups enforces.
constexpr int kMaxThreadsPerGroup = 1024;

/// A command returns the description of its failure, or nothing.
using Command = std::function<std::string()>;

struct QueueCore;

// Has two phases: the caller's thread fills `commands` until the commit, and the queue's thread
// runs them after it. `mutex` covers the passing of `status` and `error` from that thread to those
// who wait or ask.
struct CommandBufferObject : Object {
    std::shared_ptr<QueueCore> queue;
    std::string label;
    std::vector<Command> commands;
    // Not counted: the encoder already holds this command buffer, and counting back would make a
    // cycle that frees neither. It is compared by address, to tell the open encoder from those
    // that have ended.
    Object* openEncoder = nullptr;
    std::string encodingError;  ///< A misuse while encoding, which fails the command buffer when it runs.

    std::mutex mutex;
    std::condition_variable completed;
    mtl::CommandBufferStatus status = mtl::CommandBufferStatus::NotEnqueued;
    std::string error;

    // Runs on the queue's thread. An encoding error stops it before the first command, and the
    // first command to return a text stops the rest.
    void execute() {
        std::string failure = encodingError;
        for (const Command& command : commands) {
            if (!failure.empty()) break;
            failure = command();
        }
        commands.clear();  // Lets go of the resources.
        // Status and error change under one lock, so whoever sees Error also finds its text. The
        // commands are cleared before that, so their references are gone by the time a waiter
        // wakes.
        const std::lock_guard lock(mutex);
        status = failure.empty() ? mtl::CommandBufferStatus::Completed : mtl::CommandBufferStatus::Error;
        error = failure.empty() ? "" : (label.empty() ? "" : label + ": ") + failure;
        completed.notify_all();
    }

    /// Records a misuse; the first one is the error.
    void misuse(const std::string& what) {
        if (encodingError.empty()) encodingError = what;
    }
};

/// What a queue shares with its thread, which ends once the queue is gone and nothing is left to run.
struct QueueCore {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Ref<CommandBufferObject>> committed;
    bool closed = false;
    // True while a thread is in `serve`. It changes under `mutex`, so there is at most one such
    // thread, and the command buffers run one at a time.
    bool serving = false;

    // Starts the thread on the first commit, and again if a command buffer outlives its queue and
    // is committed after the thread has ended. `closed` is then already set, so the new thread
    // runs what is there and leaves.
    void commit(Ref<CommandBufferObject> buffer) {
        const std::lock_guard lock(mutex);
        committed.push_back(std::move(buffer));
        if (!serving) {
            serving = true;
            // The detached thread owns a reference to the core, which therefore outlasts the queue
            // object until the thread is done.
            std::thread([core = this->self()] { core->serve(); }).detach();
        }
        wake.notify_all();
    }

    void serve() {
        for (;;) {
            Ref<CommandBufferObject> next;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return closed || !committed.empty(); });
                // Empty after the wait means closed, so closing a queue drops nothing that was
                // committed. `serving` is cleared under the lock of this test, so a later commit
                // knows to start a new thread.
                if (committed.empty()) {
                    serving = false;
                    return;
                }
                next = committed.front();
            }
            // Runs without the lock, so that commits can go on meanwhile. `next` is declared
            // before the lock below and so is released after it: if it is the last reference, the
            // destructors run with the mutex free.
            next->execute();
            const std::lock_guard lock(mutex);
            committed.pop_front();
        }
    }

    std::shared_ptr<QueueCore> self() { return weak.lock(); }
    std::weak_ptr<QueueCore> weak;
};

struct DeviceObject;

struct QueueObject : Object {
    // Without the wake-up an idle thread would sleep on and keep the core alive.
    ~QueueObject() override {
        const std::lock_guard lock(core->mutex);
        core->closed = true;
        core->wake.notify_all();
    }
    Ref<DeviceObject> device;
    std::shared_ptr<QueueCore> core;
};

struct DeviceObject : Object {};

/// The resources that one binding slot holds.
struct Slot {
    // Either `buffer` with `offset` or `bytes` with `bytesLength` is filled. setBuffer and
    // setBytes replace the whole slot, so the later call wins.
    Ref<BufferObject> buffer;
    size_t offset = 0;
    std::shared_ptr<AlignedBytes> bytes;
    size_t bytesLength = 0;
    Ref<TextureObject> texture;
};

// Bindings persist from one dispatch to the next. Each dispatch copies them, so binding anew
// affects later dispatches only.
struct ComputeEncoderObject : Object {
    Ref<CommandBufferObject> commandBuffer;
    Ref<PipelineObject> pipeline;
    Slot buffers[VL_METAL_BINDING_SLOTS];
    Ref<TextureObject> textures[VL_METAL_BINDING_SLOTS];
};

struct BlitEncoderObject : Object {
    Ref<CommandBufferObject> commandBuffer;
};

// Reads, for example, "the argument 'src' of blur at buffer(0)".
std::string describeBinding(const vl_metal_entry& entry, const vl_metal_binding& binding) {
    return std::string("the argument '") + binding.name + "' of " + entry.name + " at " +
           (binding.kind == VL_METAL_BUFFER_BINDING ? "buffer(" : "texture(") + std::to_string(binding.index) + ")";
}

/// Loads a compiled library once per process; libraries stay loaded.
const vl_metal_library* load(const std::filesystem::path& path, std::string& error) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, const vl_metal_library*> loaded;
    // Held through dlopen, so two threads asking for one path load it once. A failure is not
    // remembered, and the next call tries again.
    const std::lock_guard lock(mutex);
    if (const auto found = loaded.find(path); found != loaded.end()) return found->second;
    // RTLD_NOW makes unresolved symbols fail here, with a message, and not in the middle of a
    // dispatch. RTLD_LOCAL keeps the names of one library from resolving those of another.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = dlerror();
        return nullptr;
    }
    const auto* table = static_cast<const vl_metal_library*>(dlsym(handle, VL_METAL_LIBRARY_SYMBOL));
    if (!table || table->abi_version != VL_METAL_ABI_VERSION) {
        error = path.string() + " is not a library of this back end";
        return nullptr;
    }
    return loaded[path] = table;
}

// Subtracts because offset + length could wrap round. In 100 bytes, offset 90 allows a length of
// up to 10, and offset 101 fails before the subtraction is reached.
bool inBounds(const BufferObject& buffer, size_t offset, size_t length) {
    return offset <= buffer.length && length <= buffer.length - offset;
}

// Null for a level that does not exist, which copyRows reports as a region outside the texture. In
// a view, levels count from the view's first.
const vl_metal_level* levelOf(const TextureObject& texture, int slice, int level) {
    if (slice != 0 || level < 0 || level >= static_cast<int>(texture.levels.level_count)) return nullptr;
    return &texture.levels.levels[level];
}

bool regionFits(const vl_metal_level& level, mtl::Origin3 origin, mtl::Size3 size) {
    return size.depth == 1 && origin.z == 0 && origin.x + size.width <= level.width &&
           origin.y + size.height <= level.height;
}

/// Copies rows between a buffer and a texture level, in either direction.
std::string copyRows(BufferObject& buffer, size_t offset, size_t bytesPerRow, const vl_metal_level* level,
                     mtl::Origin3 origin, mtl::Size3 size, bool toTexture) {
    const size_t rowBytes = size.width * 4 * sizeof(float);
    if (!level || !regionFits(*level, origin, size)) return "the region lies outside the texture";
    // The last row needs its texels only, not a full stride: 3 rows of 64 bytes at 256 bytes per
    // row need 256 * 2 + 64 = 576 bytes. A region of height 0 has no last row and skips that test.
    if (bytesPerRow < rowBytes ||
        (size.height > 0 && !inBounds(buffer, offset, bytesPerRow * (size.height - 1) + rowBytes))) {
        return "the region lies outside the buffer";
    }
    for (size_t y = 0; y < size.height; ++y) {
        std::byte* row = buffer.memory.bytes + offset + y * bytesPerRow;
        // Texture rows are packed, so the stride is the level's width. In a level 8 wide, a region
        // at (2, 1) starts at float 4 * (1 * 8 + 2) = 40.
        float* texels = level->texels + 4 * ((origin.y + y) * level->width + origin.x);
        toTexture ? std::memcpy(texels, row, rowBytes) : std::memcpy(row, texels, rowBytes);
    }
    return {};
}

/// Level i from level i - 1: each texel the mean of a 2 × 2 block, the last column or row repeated where it is odd.
/// The quarters are taken first, so that four values near the largest float do not add up to infinity.
void downsample(const vl_metal_level& from, const vl_metal_level& to) {
    // Each y writes a row of its own and only reads `from`, so the rows can run in parallel.
    parallelFor(to.height, [&](size_t y) {
        for (size_t x = 0; x < to.width; ++x) {
            float sum[4] = {};
            for (size_t dy = 0; dy < 2; ++dy) {
                for (size_t dx = 0; dx < 2; ++dx) {
                    // The clamp matters where a side is already 1: from 4 × 1 to 2 × 1, dy = 1
                    // reads row 0 again, and the four quarters still make a whole.
                    const size_t sx = std::min<size_t>(2 * x + dx, from.width - 1);
                    const size_t sy = std::min<size_t>(2 * y + dy, from.height - 1);
                    const float* t = from.texels + 4 * (sy * from.width + sx);
                    for (int c = 0; c < 4; ++c) sum[c] += 0.25f * t[c];
                }
            }
            float* out = to.texels + 4 * (y * to.width + x);
            for (int c = 0; c < 4; ++c) out[c] = sum[c];
        }
    });
}

}  // namespace
}  // namespace vl::metal_cpu

namespace vl::mtl {

using namespace metal_cpu;

Handle::Handle(const Handle& other) : _object(other._object) {
    if (_object) static_cast<Object*>(_object)->retain();
}

Handle::~Handle() {
    if (_object) static_cast<Object*>(_object)->release();
}

// For an object that already has an owner. One fresh from new goes to `adopt` without the extra
// reference, or its count would never reach zero.
Handle Handle::retain(void* object) {
    if (object) static_cast<Object*>(object)->retain();
    return adopt(object);
}

// Buffers and textures

void* Buffer::contents() const {
    BufferObject* buffer = from<BufferObject>(*this);
    // A buffer that is not Shared gives null, although its bytes are ordinary memory, so callers
    // have to go through a blit.
    return buffer->storage == StorageMode::Shared ? buffer->memory.bytes : nullptr;
}

size_t Buffer::length() const { return from<BufferObject>(*this)->length; }

// Level 0 is the view's own first level: a view from level 2 of a texture 256 wide reports 64.
int Texture::width() const { return from<TextureObject>(*this)->levels.levels[0].width; }
int Texture::height() const { return from<TextureObject>(*this)->levels.levels[0].height; }
int Texture::mipmapLevelCount() const { return from<TextureObject>(*this)->levels.level_count; }

Texture Texture::newTextureView(int firstLevel, int levelCount) const {
    const TextureObject* texture = from<TextureObject>(*this);
    if (firstLevel < 0 || levelCount < 1 || firstLevel + levelCount > static_cast<int>(texture->levels.level_count)) {
        return {};
    }
    auto* view = new TextureObject;
    view->storage = texture->storage;
    view->levels.level_count = levelCount;
    // Copies the table of levels, not the texels, so writes through the view show in the texture.
    // With firstLevel 3 and levelCount 2, levels 3 and 4 become 0 and 1.
    std::copy_n(texture->levels.levels + firstLevel, levelCount, view->levels.levels);
    return adopting(view);
}

// Libraries

Function Library::newFunction(const char* name) const {
    LibraryObject* library = from<LibraryObject>(*this);
    for (int i = 0; i < library->table->entry_count; ++i) {
        if (std::strcmp(library->table->entries[i].name, name) != 0) continue;
        auto* function = new FunctionObject;
        function->library = Ref(library);
        function->entry = &library->table->entries[i];
        return Function::adopting(function);
    }
    // The empty function makes newComputePipelineState report an error.
    return {};
}

int ComputePipelineState::threadExecutionWidth() const { return kExecutionWidth; }
int ComputePipelineState::maxTotalThreadsPerThreadgroup() const { return kMaxThreadsPerGroup; }

// Compute encoders

void ComputeCommandEncoder::setComputePipelineState(const ComputePipelineState& pipeline) {
    from<ComputeEncoderObject>(*this)->pipeline = Ref(from<PipelineObject>(pipeline));
}

void ComputeCommandEncoder::setBuffer(const Buffer& buffer, size_t offset, int index) {
    if (index < 0 || index >= VL_METAL_BINDING_SLOTS) return;
    // An empty buffer handle unbinds the slot, along with any bytes that setBytes left there.
    from<ComputeEncoderObject>(*this)->buffers[index] = {Ref(from<BufferObject>(buffer)), offset, nullptr, 0, {}};
}

void ComputeCommandEncoder::setTexture(const Texture& texture, int index) {
    if (index < 0 || index >= VL_METAL_BINDING_SLOTS) return;
    from<ComputeEncoderObject>(*this)->textures[index] = Ref(from<TextureObject>(texture));
}

void ComputeCommandEncoder::setBytes(const void* bytes, size_t length, int index) {
    if (index < 0 || index >= VL_METAL_BINDING_SLOTS) return;
    // Copied now, so the caller's memory may change or go away before the command runs.
    auto copy = std::make_shared<AlignedBytes>(length);
    if (length) std::memcpy(copy->bytes, bytes, length);
    from<ComputeEncoderObject>(*this)->buffers[index] = {{}, 0, std::move(copy), length, {}};
}

void ComputeCommandEncoder::dispatchThreadgroups(Size3 groups, Size3 threads) {
    ComputeEncoderObject* encoder = from<ComputeEncoderObject>(*this);
    CommandBufferObject& commandBuffer = *encoder->commandBuffer;
    // A misuse adds no command and tells the caller nothing yet; it shows as the Error status once
    // the command buffer has been committed and run.
    if (commandBuffer.openEncoder != encoder) return commandBuffer.misuse("a dispatch on an encoder that has ended");
    if (!encoder->pipeline) return commandBuffer.misuse("a dispatch without a compute pipeline");
    if (threads.width * threads.height * threads.depth > kMaxThreadsPerGroup) {
        return commandBuffer.misuse("a threadgroup of more than " + std::to_string(kMaxThreadsPerGroup) + " threads");
    }
    const vl_metal_entry& entry = *encoder->pipeline->function->entry;

    // The command holds what the slots hold now, as Metal's command buffers do.
    auto slots = std::make_shared<std::vector<Slot>>(std::begin(encoder->buffers), std::end(encoder->buffers));
    auto textures =
        std::make_shared<std::vector<Ref<TextureObject>>>(std::begin(encoder->textures), std::end(encoder->textures));
    // The captured pipeline keeps the function and library behind `entry` alive. `slots` and
    // `textures` are shared pointers, so copying the std::function does not copy every slot.
    commandBuffer.commands.push_back([pipeline = encoder->pipeline, slots, textures, groups, threads, &entry] {
        vl_metal_dispatch dispatch{};
        for (int i = 0; i < VL_METAL_BINDING_SLOTS; ++i) {
            const Slot& slot = (*slots)[i];
            // An offset past the end leaves the slot null, which is reported as not bound. An
            // offset equal to the length binds 0 bytes, which the size test below refuses if the
            // type needs any.
            if (slot.buffer && slot.offset <= slot.buffer->length) {
                dispatch.buffers[i] = slot.buffer->memory.bytes + slot.offset;
                dispatch.buffer_lengths[i] = slot.buffer->length - slot.offset;
            } else if (slot.bytes) {
                dispatch.buffers[i] = slot.bytes->bytes;
                dispatch.buffer_lengths[i] = slot.bytesLength;
            }
            if ((*textures)[i]) dispatch.textures[i] = &(*textures)[i]->levels;
        }
        // All declared bindings are checked before the first threadgroup starts, so a failed
        // dispatch has written nothing.
        for (int b = 0; b < entry.binding_count; ++b) {
            const vl_metal_binding& binding = entry.bindings[b];
            const bool bound = binding.kind == VL_METAL_BUFFER_BINDING ? dispatch.buffers[binding.index] != nullptr
                                                                       : dispatch.textures[binding.index] != nullptr;
            if (!bound) return describeBinding(entry, binding) + " is not bound";
            if (binding.kind == VL_METAL_BUFFER_BINDING && dispatch.buffer_lengths[binding.index] < binding.min_bytes) {
                return describeBinding(entry, binding) + " is bound to " +
                       std::to_string(dispatch.buffer_lengths[binding.index]) + " bytes, less than its type's " +
                       std::to_string(binding.min_bytes);
            }
        }
        dispatch.threadgroups_per_grid = {static_cast<unsigned>(groups.width), static_cast<unsigned>(groups.height),
                                          static_cast<unsigned>(groups.depth)};
        dispatch.threads_per_threadgroup = {static_cast<unsigned>(threads.width), static_cast<unsigned>(threads.height),
                                            static_cast<unsigned>(threads.depth)};
        parallelFor(groups.width * groups.height * groups.depth, [&](size_t i) {
            // Turns the running number into a position, x fastest. With 4 × 3 × 2 groups, i = 17
            // gives x = 17 % 4 = 1, y = 17 / 4 % 3 = 1 and z = 17 / 12 = 1.
            const vl_metal_size group{static_cast<unsigned>(i % groups.width),
                                      static_cast<unsigned>(i / groups.width % groups.height),
                                      static_cast<unsigned>(i / (groups.width * groups.height))};
            runThreadgroup(entry, dispatch, group);
        });
        // Spelled out because every return of the lambda must have the same type. Empty means
        // success.
        return std::string();
    });
}

void ComputeCommandEncoder::endEncoding() {
    ComputeEncoderObject* encoder = from<ComputeEncoderObject>(*this);
    // The test keeps a repeated or late call from closing an encoder that was opened since.
    if (encoder->commandBuffer->openEncoder == encoder) encoder->commandBuffer->openEncoder = nullptr;
}

// Blit encoders

namespace {

/// Records a blit command if the encoder is the open one.
void blit(BlitEncoderObject* encoder, Command command) {
    CommandBufferObject& commandBuffer = *encoder->commandBuffer;
    if (commandBuffer.openEncoder != encoder) return commandBuffer.misuse("a blit on an encoder that has ended");
    commandBuffer.commands.push_back(std::move(command));
}

}  // namespace

void BlitCommandEncoder::copyBuffer(const Buffer& source, size_t sourceOffset, const Buffer& destination,
                                    size_t destinationOffset, size_t size) {
    // The captured references keep both buffers alive until the command has run, even if the
    // caller drops its handles at once. The bounds are checked then too, so a failure ends up in
    // the command buffer's error.
    blit(from<BlitEncoderObject>(*this),
         [src = Ref(from<BufferObject>(source)), dst = Ref(from<BufferObject>(destination)), sourceOffset,
          destinationOffset, size] {
             if (!inBounds(*src, sourceOffset, size) || !inBounds(*dst, destinationOffset, size)) {
                 return std::string("a buffer copy beyond the end of a buffer");
             }
             // The ranges may overlap when both handles name one buffer, which memcpy does not
             // allow.
             std::memmove(dst->memory.bytes + destinationOffset, src->memory.bytes + sourceOffset, size);
             return std::string();
         });
}

void BlitCommandEncoder::copyBufferToTexture(const Buffer& source, size_t sourceOffset, size_t bytesPerRow, size_t,
                                             Size3 size, const Texture& destination, int slice, int level,
                                             Origin3 origin) {
    // The unnamed parameter is Metal's bytes per image, which a region of depth 1 does not need.
    blit(from<BlitEncoderObject>(*this),
         [src = Ref(from<BufferObject>(source)), dst = Ref(from<TextureObject>(destination)), sourceOffset, bytesPerRow,
          size, slice, level, origin] {
             return copyRows(*src, sourceOffset, bytesPerRow, levelOf(*dst, slice, level), origin, size, true);
         });
}

void BlitCommandEncoder::copyTextureToBuffer(const Texture& source, int slice, int level, Origin3 origin, Size3 size,
                                             const Buffer& destination, size_t destinationOffset, size_t bytesPerRow,
                                             size_t) {
    blit(from<BlitEncoderObject>(*this),
         [src = Ref(from<TextureObject>(source)), dst = Ref(from<BufferObject>(destination)), slice, level, origin,
          size, destinationOffset, bytesPerRow] {
             return copyRows(*dst, destinationOffset, bytesPerRow, levelOf(*src, slice, level), origin, size, false);
         });
}

void BlitCommandEncoder::generateMipmaps(const Texture& texture) {
    blit(from<BlitEncoderObject>(*this), [texture = Ref(from<TextureObject>(texture))] {
        // In order, since each level is made from the one before. Level 0 is the input and stays
        // as it is; on a view, that is the view's first level.
        for (unsigned i = 1; i < texture->levels.level_count; ++i) {
            downsample(texture->levels.levels[i - 1], texture->levels.levels[i]);
        }
        return std::string();
    });
}

void BlitCommandEncoder::endEncoding() {
    BlitEncoderObject* encoder = from<BlitEncoderObject>(*this);
    if (encoder->commandBuffer->openEncoder == encoder) encoder->commandBuffer->openEncoder = nullptr;
}

// Command buffers and queues

void CommandBuffer::setLabel(const char* label) { from<CommandBufferObject>(*this)->label = label; }

namespace {

// Null after the commit, when the commands belong to the queue's thread. If another encoder is
// still open the command buffer will fail, but the new encoder is returned all the same and
// becomes the open one.
template <class Encoder>
Encoder* openEncoder(CommandBufferObject* commandBuffer) {
    if (commandBuffer->status != CommandBufferStatus::NotEnqueued) return nullptr;
    if (commandBuffer->openEncoder) commandBuffer->misuse("an encoder was made while another was open");
    auto* encoder = new Encoder;
    encoder->commandBuffer = Ref(commandBuffer);
    commandBuffer->openEncoder = encoder;
    return encoder;
}

}  // namespace

ComputeCommandEncoder CommandBuffer::computeCommandEncoder() {
    return ComputeCommandEncoder::adopting(openEncoder<ComputeEncoderObject>(from<CommandBufferObject>(*this)));
}

BlitCommandEncoder CommandBuffer::blitCommandEncoder() {
    return BlitCommandEncoder::adopting(openEncoder<BlitEncoderObject>(from<CommandBufferObject>(*this)));
}

void CommandBuffer::commit() {
    CommandBufferObject* commandBuffer = from<CommandBufferObject>(*this);
    // A second commit does nothing, so the commands run once.
    if (commandBuffer->status != CommandBufferStatus::NotEnqueued) return;
    if (commandBuffer->openEncoder) commandBuffer->misuse("committed while an encoder was open");
    {
        const std::lock_guard lock(commandBuffer->mutex);
        // Set before the queue gets the command buffer. Otherwise its thread could finish first,
        // and Committed would overwrite Completed and leave waitUntilCompleted waiting for good.
        commandBuffer->status = CommandBufferStatus::Committed;
    }
    commandBuffer->queue->commit(Ref(commandBuffer));
}

void CommandBuffer::waitUntilCompleted() {
    CommandBufferObject* commandBuffer = from<CommandBufferObject>(*this);
    std::unique_lock lock(commandBuffer->mutex);
    // Nothing would signal a command buffer that was not committed, so the wait returns at once.
    if (commandBuffer->status == CommandBufferStatus::NotEnqueued) return;
    commandBuffer->completed.wait(lock, [&] {
        return commandBuffer->status == CommandBufferStatus::Completed ||
               commandBuffer->status == CommandBufferStatus::Error;
    });
}

CommandBufferStatus CommandBuffer::status() const {
    CommandBufferObject* commandBuffer = from<CommandBufferObject>(*this);
    const std::lock_guard lock(commandBuffer->mutex);
    return commandBuffer->status;
}

std::string CommandBuffer::errorDescription() const {
    CommandBufferObject* commandBuffer = from<CommandBufferObject>(*this);
    // The text is copied under the lock, since the queue's thread may be writing it. It is empty
    // unless the command buffer has failed.
    const std::lock_guard lock(commandBuffer->mutex);
    return commandBuffer->error;
}

Device CommandQueue::device() const { return Device::retained(from<QueueObject>(*this)->device.get()); }

CommandBuffer CommandQueue::commandBuffer() const {
    auto* commandBuffer = new CommandBufferObject;
    // Takes the core and not the queue, so the command buffer can still be committed and run after
    // the queue is gone.
    commandBuffer->queue = from<QueueObject>(*this)->core;
    return CommandBuffer::adopting(commandBuffer);
}

// The device

Device Device::createSystemDefault() {
    static DeviceObject* const device = new DeviceObject;  // The one device, never released.
    return retained(device);
}

CommandQueue Device::newCommandQueue() const {
    auto* queue = new QueueObject;
    queue->device = Ref(from<DeviceObject>(*this));
    queue->core = std::make_shared<QueueCore>();
    // Must be set before the first commit, which gets the thread's reference to the core from it.
    queue->core->weak = queue->core;
    return CommandQueue::adopting(queue);
}

Buffer Device::newBuffer(size_t length, StorageMode storage) const {
    auto* buffer = new BufferObject(length, storage);
    if (!buffer->memory.bytes) {
        // Drops the reference from new, which deletes the object.
        buffer->release();
        return {};
    }
    return Buffer::adopting(buffer);
}

Texture Device::newTexture(const TextureDescriptor& descriptor) const {
    // A full chain for 300 × 20 has 9 levels; a descriptor that asks for more gives an empty
    // texture.
    if (descriptor.width < 1 || descriptor.height < 1 || descriptor.mipmapLevelCount < 1 ||
        descriptor.mipmapLevelCount >
            std::min(VL_METAL_MAX_LEVELS, levelCountFor(descriptor.width, descriptor.height))) {
        return {};
    }
    auto storage = std::make_shared<TextureStorage>();
    auto* texture = new TextureObject;
    texture->levels.level_count = descriptor.mipmapLevelCount;
    for (int i = 0; i < descriptor.mipmapLevelCount; ++i) {
        // The shorter side would reach 0 first and is held at 1: for 300 × 20, level 5 is 300 >> 5
        // = 9 by 1, as 20 >> 5 is 0.
        const unsigned width = std::max(1, descriptor.width >> i), height = std::max(1, descriptor.height >> i);
        storage->levels.push_back(std::make_unique<AlignedBytes>(size_t{width} * height * 4 * sizeof(float)));
        if (!storage->levels.back()->bytes) {
            // The levels made so far belong to the local `storage` and are freed on return.
            texture->release();
            return {};
        }
        texture->levels.levels[i] = {reinterpret_cast<float*>(storage->levels.back()->bytes), width, height};
    }
    texture->storage = std::move(storage);
    return Texture::adopting(texture);
}

Library Device::newLibrary(const char* source, const CompileOptions&, std::string& error) const {
    const LibraryBuild build = buildLibrary(source);
    // An empty path marks a failed build. `error` is written on failure only, so success shows in
    // the handle.
    if (build.library.empty()) {
        error = build.error;
        return {};
    }
    const vl_metal_library* table = load(build.library, error);
    if (!table) return {};
    auto* library = new LibraryObject;
    library->table = table;
    return Library::adopting(library);
}

ComputePipelineState Device::newComputePipelineState(const Function& function, std::string& error) const {
    if (!function) {
        error = "no function";
        return {};
    }
    // Nothing is compiled at this point: the pipeline refers to an entry of a library that is
    // already loaded.
    auto* pipeline = new PipelineObject;
    pipeline->function = Ref(from<FunctionObject>(function));
    return ComputePipelineState::adopting(pipeline);
}

}  // namespace vl::mtl

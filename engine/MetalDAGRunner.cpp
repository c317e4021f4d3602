/*
 * Runs a list of kernel nodes over one float RGBA frame on Metal and reports whether the output
 * was written. runFrame settles the device and queue; a GraphRun then locks the device's record of
 * reusable buffers and textures, copies the input into the working image, encodes the enabled
 * nodes in list order, and finally commits, waits and hands over the result. Nodes pass images to
 * each other by id through the record, while _current tracks which of them hold content of this
 * frame. Pipelines and FFT engines outlive the frame in two process-wide caches under one mutex.
 */
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <shared_mutex>

#include "EmbeddedPrograms.h"
#include "engine/CurrentImages.h"
#include "engine/DAGRunners.h"
#include "engine/FFTMetalKernel.h"
#include "engine/FrameRun.h"
#include "engine/PerDeviceResources.h"
#include "engine/Sizes.h"
#include "platform/Log.h"

namespace vl {
namespace {

/// A pipeline or an FFT engine is cached per device and kernel name. Every node of one kernel carries the same name
/// text, so the name is compared by its address.
struct PipelineKey {
    void* device;
    const char* name;
    bool operator==(const PipelineKey&) const = default;
};

struct PipelineKeyHash {
    size_t operator()(const PipelineKey& key) const {
        return std::hash<void*>()(key.device) ^ (std::hash<const void*>()(key.name) << 1);
    }
};

// Never destroyed, like the records.
auto& s_PipelineCache = *new std::unordered_map<PipelineKey, mtl::ComputePipelineState, PipelineKeyHash>;
auto& s_FFTMetalKernelCache = *new std::unordered_map<PipelineKey, std::unique_ptr<FFTMetalKernel>, PipelineKeyHash>;
// Guards both caches. Pipeline lookups share it; inserting a pipeline, and finding, making or
// erasing an FFT engine, takes it exclusively.
std::shared_mutex s_PipelineQueueMutex;

/// The blur's input enters level 0 of its mip-mapped texture through this kernel, which turns NaN and infinity into 0.
constexpr const char* kMipmapBase = "mipmapBaseKernel";

/// These go to standard output and, as every failure does, into the run's report.
[[gnu::format(printf, 1, 2)]] void announce(const char* format, ...) {
    char text[4096];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 4095 characters is cut off, which long compiler messages can reach.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fputs(text, stdout);
    std::fflush(stdout);
    // The finished text goes through "%s", because a percent sign in a compiler message would
    // otherwise be read as a format.
    log("%s", text);
}

/// The pipeline of a kernel, compiled on first use. Empty after a failure, which it has announced.
mtl::ComputePipelineState pipelineFor(const mtl::Device& device, const char* name, const char* source) {
    const PipelineKey key{device.get(), name};
    {
        const std::shared_lock lock(s_PipelineQueueMutex);
        if (const auto found = s_PipelineCache.find(key); found != s_PipelineCache.end()) return found->second;
    }
    // Compiled outside the lock: two threads may compile one kernel, and the first to enter it wins.
    std::string error;
    const mtl::Library library = device.newLibrary(source ? source : "", {.fastMathMode = true}, error);
    if (!library) {
        announce("Failed to load metal library: %s\n", error.c_str());
        // Failures are not cached, so the next node or frame that needs this kernel compiles it
        // again.
        return {};
    }
    const mtl::Function function = library.newFunction(name);
    if (!function) {
        announce("Failed to retrieve kernel function\n");
        return {};
    }
    const mtl::ComputePipelineState pipeline = device.newComputePipelineState(function, error);
    if (!pipeline) {
        announce("Unable to compile kernel: %s\n", error.c_str());
        return {};
    }
    const std::unique_lock lock(s_PipelineQueueMutex);
    // try_emplace leaves an existing entry alone, so a thread that compiled second drops its own
    // pipeline and returns the cached one.
    return s_PipelineCache.try_emplace(key, pipeline).first->second;
}

// Describes a texture with a full mip chain, down to a longer side of one pixel. For 1920 × 1080
// the side halves ten times, 1920, 960 and so on to 3 and 1, which gives 11 levels.
mtl::TextureDescriptor descriptorFor(Size size) {
    int levels = 1;
    for (int side = std::max(size.width, size.height); side > 1; side /= 2) ++levels;
    return {.width = size.width, .height = size.height, .mipmapLevelCount = levels};
}

/// One frame on one device, encoded into one command buffer. It holds the device's record from construction until
/// that command buffer has completed.
class GraphRun {
public:
    GraphRun(PerDeviceResources& resources, const mtl::Device& device, const mtl::CommandQueue& queue,
             const FrameCall& frame)
        : _lock(resources.inUse), _resources(resources), _device(device), _queue(queue), _frame(frame) {
        // Runs under _lock, which the initializer list has already taken, so the images of another
        // frame size are dropped only when no other run is using them.
        fitToFrame(resources, frame.size);
    }

    /// True when every enabled node ran and the output was written.
    bool execute(const std::vector<KernelNode>& nodes) {
        if (!loadFrame()) return false;
        bool everyNodeRan = true;
        // The last enabled node, even if it was skipped: deliverFrame looks for the result where
        // this node should have put it.
        const KernelNode* last = nullptr;
        for (const KernelNode& node : nodes) {
            if (!node.enabled) continue;
            last = &node;
            const Outcome outcome = runNode(node);
            if (outcome == Outcome::Abandoned) {
                // Nothing of the frame is committed, so the output stays as it was.
                endEncoding();
                return false;
            }
            // A skipped node does not stop the loop. Later nodes are still tried, and runNode
            // skips those whose inputs are not current as a result.
            _current.ran(node, outcome == Outcome::Ran);
            everyNodeRan = everyNodeRan && outcome == Outcome::Ran;
        }
        return deliverFrame(last) && everyNodeRan;
    }

private:
    // Skipped costs one node and makes execute return false, but the rest of the frame is still
    // committed. Abandoned, given when a node's own pipeline cannot be made, drops the whole
    // frame.
    enum class Outcome { Ran, Skipped, Abandoned };

    Size sizeOf(bool fftSized) const { return fftSized ? _fftSize : _frame.size; }

    // The working image and the output have their own places; other ids name intermediate buffers
    // in the record. These must have been made by provideOutput of the node that wrote them.
    mtl::Buffer buffer(int id) {
        if (id == kWorkingImage) return _resources.inputBuffer;
        return id == kOutputImage ? _output : _resources.buffers[id];
    }

    /// A buffer in the slot, made first if the slot is empty.
    mtl::Buffer provide(mtl::Buffer& slot, size_t bytes, mtl::StorageMode storage, const char* failure) {
        // The size of an existing buffer is not compared with `bytes`. That works because
        // fitToFrame empties the record when the frame size changes, and as long as an id is used
        // for one size only, full or FFT.
        if (!slot) slot = _device.newBuffer(bytes, storage);
        if (!slot) log("%s\n", failure);
        return slot;
    }

    // Like provide, this returns whatever texture the id already has, so an id must not change
    // between full and FFT size within a record. The descriptor is worked out once per size and
    // shared by the textures of that size.
    mtl::Texture provideTexture(int id, bool fftSized, const char* failure) {
        mtl::Texture& slot = _resources.textures[id];
        std::optional<mtl::TextureDescriptor>& descriptor =
            fftSized ? _resources.fftTextureDescriptor : _resources.fullTextureDescriptor;
        if (!descriptor) descriptor = descriptorFor(sizeOf(fftSized));
        if (!slot) slot = _device.newTexture(*descriptor);
        if (!slot) log("%s\n", failure);
        return slot;
    }

    // Metal allows one open encoder per command buffer, so asking for a compute encoder ends an
    // open blit encoder, and blit() does the reverse. Consecutive passes of one kind share an
    // encoder. A reference from here must not be used after a call to blit() or endEncoding().
    mtl::ComputeCommandEncoder& compute() {
        if (!_compute) {
            endEncoding();
            _compute = _commandBuffer.computeCommandEncoder();
        }
        return _compute;
    }

    mtl::BlitCommandEncoder& blit() {
        if (!_blit) {
            endEncoding();
            _blit = _commandBuffer.blitCommandEncoder();
        }
        return _blit;
    }

    // Emptying both handles is what makes the next compute() or blit() open a new encoder. With
    // nothing open, this does nothing.
    void endEncoding() {
        if (_compute) _compute.endEncoding();
        if (_blit) _blit.endEncoding();
        _compute = {};
        _blit = {};
    }

    /// A host's buffer that is too short would let the GPU write past it.
    bool fits(const mtl::Buffer& hostBuffer, const char* which) {
        if (!hostBuffer || hostBuffer.length() < _frame.size.bytes()) {
            log("The host's Metal %s buffer holds fewer than %zu bytes\n", which, _frame.size.bytes());
            return false;
        }
        return true;
    }

    // Fills the working image and settles where _output points: at the host's own buffer, or at
    // the record's private one, which deliverFrame later copies back to host memory. The input is
    // copied in both cases because nodes may write to the working image.
    bool loadFrame() {
        const size_t bytes = _frame.size.bytes();
        if (!provide(_resources.inputBuffer, bytes, mtl::StorageMode::Private, "Failed to create the input buffer")) {
            return false;
        }
        _commandBuffer = _queue.commandBuffer();
        _commandBuffer.setLabel("Full Graph Command Buffer");
        if (_frame.gpu_buffers) {
            // With gpu_buffers set, the two pixel pointers are really Metal buffer handles. The
            // const_cast only serves the handle's type; the input buffer is just read from.
            const mtl::Buffer input = mtl::Buffer::retained(const_cast<float*>(_frame.input));
            _output = mtl::Buffer::retained(_frame.output);
            if (!fits(input, "input") || !fits(_output, "output")) return false;
            blit().copyBuffer(input, 0, _resources.inputBuffer, 0, bytes);
            return true;
        }
        if (!provide(_resources.inputStaging, bytes, mtl::StorageMode::Shared,
                     "Failed to create the input staging "
                     "buffer") ||
            !provide(_resources.outputStaging, bytes, mtl::StorageMode::Shared,
                     "Failed to create the output staging buffer") ||
            !(_output = provide(_resources.outputBuffer, bytes, mtl::StorageMode::Private,
                                "Failed to create the output buffer"))) {
            return false;
        }
        // The CPU cannot reach private storage, so host pixels pass through a shared staging
        // buffer on their way in, and again on their way out.
        std::memcpy(_resources.inputStaging.contents(), _frame.input, bytes);
        // The queue runs this before the frame's command buffer, which is committed after it.
        mtl::CommandBuffer upload = _queue.commandBuffer();
        mtl::BlitCommandEncoder copy = upload.blitCommandEncoder();
        copy.copyBuffer(_resources.inputStaging, 0, _resources.inputBuffer, 0, bytes);
        copy.endEncoding();
        upload.commit();
        return true;
    }

    /// Whether the output now holds the frame.
    bool deliverFrame(const KernelNode* last) {
        // The last node must leave its result in a texture, which is copied to the output here, or
        // directly in the output buffer. A list without enabled nodes, or one that ends in another
        // buffer, delivers nothing.
        bool delivered = last && (last->outputKind == IO_TEXTURE || last->output == kOutputImage);
        if (!delivered) log("No node writes the output\n");
        if (delivered && last->outputKind == IO_TEXTURE && _current.holds(IO_TEXTURE, last->output)) {
            // Rows are packed without padding at 16 bytes a pixel: a width of 1920 gives 30720
            // bytes a row.
            blit().copyTextureToBuffer(_resources.textures[last->output], 0, 0, {0, 0, 0},
                                       {size_t(_frame.size.width), size_t(_frame.size.height), 1}, _output, 0,
                                       _frame.size.width * size_t{16}, _frame.size.bytes());
            _current.add(IO_BUFFER, kOutputImage);
        }
        const bool written = delivered && _current.holds(IO_BUFFER, kOutputImage);
        const bool readBack = written && !_frame.gpu_buffers;
        if (readBack) blit().copyBuffer(_output, 0, _resources.outputStaging, 0, _frame.size.bytes());
        endEncoding();
        _commandBuffer.commit();
        // The staging buffer may be read only after the GPU has finished, and the record's lock
        // must not be released to another run before that.
        _commandBuffer.waitUntilCompleted();
        const bool failed = _commandBuffer.status() == mtl::CommandBufferStatus::Error;
        if (failed) announce("Metal command buffer failed: %s\n", _commandBuffer.errorDescription().c_str());
        // Also after an error: the caller's memory then holds what the GPU got to write.
        if (readBack) std::memcpy(_frame.output, _resources.outputStaging.contents(), _frame.size.bytes());
        return written && !failed;
    }

    // Checks come before any encoding of the node's own kernel, so a node that is skipped for lack
    // of inputs or memory leaves its output untouched. FFT nodes branch off before pipelineFor
    // because their names stand for no program.
    Outcome runNode(const KernelNode& node) {
        if (!_current.hasInputsOf(node)) return Outcome::Skipped;
        if (!provideOutput(node)) return Outcome::Skipped;
        if (node.isFFT()) return runFFT(node) ? Outcome::Ran : Outcome::Skipped;
        const mtl::ComputePipelineState pipeline = pipelineFor(_device, node.name, node.source);
        if (!pipeline) return Outcome::Abandoned;
        std::vector<mtl::Texture> views;
        if (node.inputKind == IO_LOD_TEXTURE && !buildMipChains(node, views)) return Outcome::Skipped;
        bindAndDispatch(node, pipeline, views);
        return Outcome::Ran;
    }

    // The working image and output buffer already exist from loadFrame. A texture cannot be the
    // output image itself; a final texture needs an ordinary id, from which deliverFrame copies
    // it.
    bool provideOutput(const KernelNode& node) {
        if (node.outputKind == IO_TEXTURE) {
            return node.output != kOutputImage &&
                   provideTexture(node.output, node.outputIsFFTSized, "Failed to create intermediate texture");
        }
        if (node.output == kWorkingImage || node.output == kOutputImage) return true;
        return bool(provide(_resources.buffers[node.output], sizeOf(node.outputIsFFTSized).bytes(),
                            mtl::StorageMode::Private, "Failed to create intermediate buffer"));
    }

    /// Makes the view of each LOD input, and fills its levels from the input buffer.
    bool buildMipChains(const KernelNode& node, std::vector<mtl::Texture>& views) {
        const mtl::ComputePipelineState base = pipelineFor(_device, kMipmapBase, MipMapGenerationKernelSource);
        if (!base) return false;
        for (int id : node.inputs) {
            const mtl::Texture texture = provideTexture(id, node.inputIsFFTSized,
                                                        "Failed to create texture for LOD "
                                                        "input");
            if (!texture) return false;
            // Level 0 counts too, so a mipLevel of 3 needs 4 levels, unless MAXMIPS or the texture
            // has fewer. The view confines both the mipmap generation and the kernel's sampling to
            // these levels.
            const int levels = std::min({node.mipLevel + 1, MAXMIPS, texture.mipmapLevelCount()});
            mtl::Texture& view = _resources.textureViews[{id, levels}];
            if (!view) view = texture.newTextureView(0, levels);
            if (!view) {
                log("Failed to create a view of %d levels of texture %d\n", levels, id);
                // The lookup above has inserted an empty entry, which is taken out again.
                _resources.textureViews.erase({id, levels});
                return false;
            }
            const Size size = sizeOf(node.inputIsFFTSized);
            // Fetched anew for each input, since generating the previous input's mipmaps has
            // closed the compute encoder.
            mtl::ComputeCommandEncoder& encoder = compute();
            encoder.setComputePipelineState(base);
            encoder.setBuffer(buffer(id), 0, 0);
            encoder.setTexture(texture, 8);
            encoder.setBytes(&size.width, sizeof size.width, 11);
            encoder.setBytes(&size.height, sizeof size.height, 12);
            dispatchOver(encoder, base, size);
            // Level 0 must be written first, as the other levels are derived from it. A single
            // level has nothing to generate.
            if (levels > 1) blit().generateMipmaps(view);
            // Views are added in the order of node.inputs, and bindAndDispatch relies on views[i]
            // belonging to inputs[i].
            views.push_back(view);
        }
        return true;
    }

    // Covers the size with whole threadgroups, rounding up. With a width of 32 and at most 1024
    // threads, the height is 32 clamped to 16, so 1920 × 1080 takes 60 × 68 groups. Those reach
    // 1088 rows, so kernels are also called at positions past the edge.
    static void dispatchOver(mtl::ComputeCommandEncoder& encoder, const mtl::ComputePipelineState& pipeline,
                             Size size) {
        const size_t width = pipeline.threadExecutionWidth();
        const size_t height = std::clamp<size_t>(pipeline.maxTotalThreadsPerThreadgroup() / width, 1, 16);
        encoder.dispatchThreadgroups({(size.width + width - 1) / width, (size.height + height - 1) / height, 1},
                                     {width, height, 1});
    }

    // Binds a node by the slot layout that its kernel has to declare: inputs from 0 upward, output
    // at 8, width and height at 11 and 12, then parameters, colour space and time at 13 to 15.
    // Inputs of the output's kind must stay below slot 8.
    void bindAndDispatch(const KernelNode& node, const mtl::ComputePipelineState& pipeline,
                         const std::vector<mtl::Texture>& views) {
        mtl::ComputeCommandEncoder& encoder = compute();
        encoder.setComputePipelineState(pipeline);
        for (size_t i = 0; i < node.inputs.size(); ++i) {
            const int slot = static_cast<int>(i);
            if (node.inputKind == IO_BUFFER) encoder.setBuffer(buffer(node.inputs[i]), 0, slot);
            if (node.inputKind == IO_LOD_TEXTURE) encoder.setTexture(views[i], slot);
            if (node.inputKind == IO_TEXTURE) encoder.setTexture(_resources.textures[node.inputs[i]], slot);
        }
        constexpr int kOutputSlot = 8;
        if (node.outputKind == IO_BUFFER) encoder.setBuffer(buffer(node.output), 0, kOutputSlot);
        if (node.outputKind == IO_TEXTURE) encoder.setTexture(_resources.textures[node.output], kOutputSlot);
        // The grid follows the output, not the input, so a node that reads an FFT-sized image and
        // writes a full-size one runs once per full-size pixel.
        const Size size = sizeOf(node.outputIsFFTSized);
        encoder.setBytes(&size.width, sizeof size.width, 11);
        encoder.setBytes(&size.height, sizeof size.height, 12);
        encoder.setBytes(node.params, node.paramsSize, 13);
        encoder.setBytes(&_frame.colorSpace, sizeof _frame.colorSpace, 14);
        encoder.setBytes(&_frame.time, sizeof _frame.time, 15);
        dispatchOver(encoder, pipeline, size);
    }

    // Forward and inverse nodes have different names and so get separate engines. The pointer
    // stays valid after the lock is released, even if the map grows, because the map holds only
    // the unique_ptr. Use of the engine itself is covered by the record's lock, not this one.
    FFTMetalKernel* fftEngine(const KernelNode& node) {
        const std::unique_lock lock(s_PipelineQueueMutex);
        std::unique_ptr<FFTMetalKernel>& engine = s_FFTMetalKernelCache[{_device.get(), node.name}];
        if (!engine) engine = std::make_unique<FFTMetalKernel>();
        return engine.get();
    }

    bool runFFT(const KernelNode& node) {
        const bool inverse = node.isInverseFFT();
        FFTMetalKernel* engine = fftEngine(node);
        if (!engine->Initialize(_device, _queue, _frame.size.width, _frame.size.height, _fftSize.width,
                                _fftSize.height)) {
            log("Failed to initialize FFT kernel\n");
            // Erasing destroys the engine, so `engine` must not be used afterwards. The next FFT
            // node of this name starts with a new one.
            const std::unique_lock lock(s_PipelineQueueMutex);
            s_FFTMetalKernelCache.erase({_device.get(), node.name});
            return false;
        }
        const FFTFraming framing = fftFramingOf(node, _fftSize);
        // The engine wants the size of the image, not of the spectrum: that is the output of an
        // inverse transform and the input of a forward one.
        const Size image = sizeOf(inverse ? node.outputIsFFTSized : node.inputIsFFTSized);
        const bool done = engine->Execute(compute(), buffer(node.inputs[0]), buffer(node.output), image.width,
                                          image.height, inverse, framing.normalize, framing.aspect);
        if (!done) log("Failed to execute %s\n", inverse ? "iFFT" : "FFT");
        return done;
    }

    // Declared first so that it is taken before the other members are set up and released after
    // they are destroyed.
    const std::lock_guard<std::mutex> _lock;
    PerDeviceResources& _resources;
    const mtl::Device& _device;
    const mtl::CommandQueue& _queue;
    const FrameCall& _frame;
    // Computed from _frame, which therefore has to be declared above it.
    const Size _fftSize{nextFFTSize(_frame.size.width), nextFFTSize(_frame.size.height)};
    mtl::CommandBuffer _commandBuffer;
    mtl::ComputeCommandEncoder _compute;
    mtl::BlitCommandEncoder _blit;
    mtl::Buffer _output;
    CurrentImages _current;
};

bool runFrame(void* queueHandle, const FrameCall& frame, const std::vector<KernelNode>& nodes) {
    if (!frame.input || !frame.output) {
        log("The host gave no pixel data for the %s image\n", frame.input ? "output" : "source");
        return false;
    }
    // Device buffers belong to the host's device and its queue.
    if (!queueHandle && frame.gpu_buffers) {
        log("The host gave Metal buffers but no Metal command queue\n");
        return false;
    }
    // Without a queue, the call has the system's default device and a queue of its own, which ends with it.
    const mtl::Device device =
        queueHandle ? mtl::CommandQueue::retained(queueHandle).device() : mtl::Device::createSystemDefault();
    if (!device) {
        log("There is no Metal device\n");
        return false;
    }
    const mtl::CommandQueue queue = queueHandle ? mtl::CommandQueue::retained(queueHandle) : device.newCommandQueue();
    // The temporary GraphRun, and with it the lock, lives until execute has returned. It keeps
    // references to device, queue and frame, which all outlast it here.
    return GraphRun(resourcesOf(device), device, queue, frame).execute(nodes);
}

}  // namespace

RunReport RunMetalDAG(void* queue, int width, int height, const float* input, float* output, bool gpu_buffers,
                      float time, color_space_t colorSpace, std::vector<KernelNode> nodes) {
    // Has to exist before the run starts, so that the messages logged on the way end up in the
    // report.
    const LogCapture capture;
    const bool ran = runFrame(queue, {{width, height}, input, output, gpu_buffers, time, colorSpace}, nodes);
    // A single logged message makes the run count as failed, even if the output was written.
    return {ran && capture.texts().empty(), capture.texts()};
}

}  // namespace vl

#include <algorithm>
#include <string>
#include <string_view>

#include "EmbeddedPrograms.h"
#include "engine/CurrentImages.h"
#include "engine/DAGRunners.h"
#include "engine/FrameRun.h"
#include "engine/OpenCLCalls.h"
#include "engine/OpenCLKernelCache.h"
#include "engine/PerContextResources.h"
#include "engine/Sizes.h"
#include "platform/Log.h"

namespace vl {
namespace {

/// One frame on one context. It holds the context's record from construction until its work has finished.
class GraphRun {
public:
    /// `resources` must be held by the caller for the life of the run.
    GraphRun(PerContextResources& resources, cl_device_id device, cl_command_queue queue, const FrameCall& frame)
        : _resources(resources), _device(device), _queue(queue), _frame(frame) {
        _cleanedUp = fitToFrame(resources, frame.size);
    }

    // Commands in flight point into the caller's memory, so this waits on every way out.
    ~GraphRun() {
        CheckError(clFinish(_queue), "Unable to finish queue");
        _inPlaceInput.reset();
        _inPlaceOutput.reset();
        // A run that made nothing changed nothing of ours, whatever the host did meanwhile.
        if (objectsMade() != _objectsMadeAtStart || _cleanedUp) {
            _resources.ownReferences =
                std::max(_resources.ownReferences + _resources.references() - _referencesAtStart, 1);
        }
        _resources.lastUsed = std::chrono::steady_clock::now();
    }

    /// True when every enabled node ran and the output was written.
    bool execute(const std::vector<KernelNode>& nodes) {
        if (!loadFrame()) return false;
        bool everyNodeRan = true;
        const KernelNode* last = nullptr;
        for (const KernelNode& node : nodes) {
            if (!node.enabled) continue;
            last = &node;
            const bool ran = runNode(node);
            _current.ran(node, ran);
            if (ran && writesWorkingImage(node)) _input = nullptr;
            everyNodeRan = everyNodeRan && ran;
        }
        return deliverFrame(last) && everyNodeRan;
    }

private:
    cl_context context() const { return _resources.context.get(); }
    Size sizeOf(bool fftSized) const { return fftSized ? _fftSize : _frame.size; }

    static bool writesWorkingImage(const KernelNode& node) {
        return node.outputKind == IO_BUFFER && node.output == kWorkingImage;
    }

    /// The image that a node reads under that id.
    cl_mem find(IOKind kind, int id) {
        if (kind == IO_TEXTURE) return _resources.images[id].get();
        if (id == kWorkingImage) return _input ? _input : _resources.inputBuffer.get();
        return id == kOutputImage ? _output : _resources.buffers[id].get();
    }

    /// The buffer in the slot, made first if the slot is empty; null if that fails. The kernels address a texture as
    /// a buffer too, of float4 pixels row after row.
    cl_mem provide(cl::Memory& slot, Size size, const char* failure) {
        cl_int status = CL_SUCCESS;
        if (!slot) slot = createBuffer(context(), size.bytes(), status);
        CheckError(status, failure);
        return slot.get();
    }

    /// Puts a struct into the slot's buffer, making the buffer if need be; null on failure. A buffer that holds those
    /// very bytes already is not written again: on a processor each command on the queue costs tens of microseconds.
    cl_mem upload(cl::Memory& slot, const void* data, size_t bytes, const char* createFailure,
                  const char* writeFailure) {
        cl_int status = CL_SUCCESS;
        const std::string_view contents(static_cast<const char*>(data), bytes);
        if (slot) {
            std::string& held = _resources.uploaded[slot.get()];
            if (held == contents) return slot.get();
            held.clear();
            status = clEnqueueWriteBuffer(inOrder(_queue), slot.get(), CL_FALSE, 0, bytes, data, 0, nullptr, nullptr);
            if (!CheckError(status, writeFailure)) return nullptr;
            held = contents;
            return slot.get();
        }
        slot = createBuffer(context(), bytes, status, data);
        if (CheckError(status, createFailure)) _resources.uploaded[slot.get()] = contents;
        return slot.get();
    }

    bool loadFrame() {
        if (!provide(_resources.inputBuffer, _frame.size, "Failed to create persistent input buffer")) {
            return false;
        }
        if (_frame.gpu_buffers) {
            _input = reinterpret_cast<cl_mem>(const_cast<float*>(_frame.input));
            _output = reinterpret_cast<cl_mem>(_frame.output);
        } else if (!loadHostMemory()) {
            return false;
        }
        return upload(_resources.colorSpaceBuffer, &_frame.colorSpace, sizeof _frame.colorSpace,
                      "Unable to create color_space buffer", "Unable to upload color_space buffer") != nullptr;
    }

    /// The caller's memory serves in place where the device can use it there. Otherwise the input is written into the
    /// working image, and the output read out of a buffer of ours.
    bool loadHostMemory() {
        const size_t bytes = _frame.size.bytes();
        const bool oneMemory = _frame.input == _frame.output;
        cl_int status = CL_SUCCESS;
        _inPlaceInput = bufferInPlace(context(), _device, _frame.input, bytes, !oneMemory, status);
        if (!CheckError(status, "Failed to upload input buffer")) return false;
        if (_inPlaceInput) {
            _input = _inPlaceInput.get();
        } else {
            status = clEnqueueWriteBuffer(inOrder(_queue), _resources.inputBuffer.get(), CL_FALSE, 0, bytes,
                                          _frame.input, 0, nullptr, nullptr);
            if (!CheckError(status, "Failed to upload input buffer")) return false;
        }

        if (oneMemory && _input) {
            _output = _input;
            _outputInPlace = true;
            return true;
        }
        if (!oneMemory) _inPlaceOutput = bufferInPlace(context(), _device, _frame.output, bytes, false, status);
        if (!CheckError(status, "Failed to create persistent output buffer")) return false;
        _outputInPlace = _inPlaceOutput != nullptr;
        _output = _outputInPlace
                      ? _inPlaceOutput.get()
                      : provide(_resources.outputBuffer, _frame.size, "Failed to create persistent output buffer");
        return _output != nullptr;
    }

    /// A caller may pass one buffer or one memory as input and output. Before the output is written, the working
    /// image takes what is still read from there.
    bool detachInputFromOutput() {
        if (!_input || _input != _output) return true;
        static constexpr copy_params_t kCopy{true};
        const KernelNode copy =
            bufferNode("copyKernel", CopyKernelOpenCLSource, kCopy, true, {kWorkingImage}, kWorkingImage);
        if (!runKernel(copy, _resources.inputBuffer.get())) return false;
        _input = nullptr;
        return true;
    }

    /// Makes the caller's memory hold what the device wrote into it.
    bool readOutput() {
        const size_t bytes = _frame.size.bytes();
        if (!_outputInPlace) {
            return CheckError(
                clEnqueueReadBuffer(inOrder(_queue), _output, CL_TRUE, 0, bytes, _frame.output, 0, nullptr, nullptr),
                "Unable to read output buffer");
        }
        cl_int status = CL_SUCCESS;
        void* mapped =
            clEnqueueMapBuffer(inOrder(_queue), _output, CL_TRUE, CL_MAP_READ, 0, bytes, 0, nullptr, nullptr, &status);
        if (status == CL_SUCCESS) status = clEnqueueUnmapMemObject(_queue, _output, mapped, 0, nullptr, nullptr);
        return CheckError(status, "Unable to read output buffer");
    }

    /// Whether the output now holds the frame.
    bool deliverFrame(const KernelNode* last) {
        if (!last || (last->outputKind != IO_TEXTURE && last->output != kOutputImage)) {
            log("No node writes the output\n");
            return false;
        }
        if (last->outputKind == IO_TEXTURE && _current.holds(IO_TEXTURE, last->output) && detachInputFromOutput()) {
            const cl_int status = clEnqueueCopyBuffer(inOrder(_queue), find(IO_TEXTURE, last->output), _output, 0, 0,
                                                      _frame.size.bytes(), 0, nullptr, nullptr);
            if (CheckError(status, "Failed to copy texture to buffer")) _current.add(IO_BUFFER, kOutputImage);
        }
        if (!_current.holds(IO_BUFFER, kOutputImage)) return false;
        return _frame.gpu_buffers || readOutput();
    }

    /// False if the node was skipped or failed.
    bool runNode(const KernelNode& node) {
        if (!_current.hasInputsOf(node)) return false;
        if (node.outputKind == IO_BUFFER && node.output == kOutputImage && !detachInputFromOutput()) return false;
        const cl_mem output = provideOutput(node);
        if (!output) return false;
        return node.isFFT() ? runFFT(node, output) : runKernel(node, output);
    }

    cl_mem provideOutput(const KernelNode& node) {
        if (writesWorkingImage(node)) return _resources.inputBuffer.get();
        if (const cl_mem existing = find(node.outputKind, node.output)) return existing;
        const Size size = sizeOf(node.outputIsFFTSized);
        return node.outputKind == IO_TEXTURE
                   ? provide(_resources.images[node.output], size, "Failed to create intermediate texture")
                   : provide(_resources.buffers[node.output], size, "Failed to create intermediate buffer");
    }

    bool runKernel(const KernelNode& node, cl_mem output) {
        const cl_kernel kernel =
            cachedKernel(context(), _device, node.name, node.source, [&](const KernelFailure& failure) {
                if (failure.step == KernelFailure::BuildProgram) {
                    log("Build error for %s: %s\n", node.name, failure.buildLog.c_str());
                } else {
                    CheckError(failure.status, failure.step == KernelFailure::CreateProgram
                                                   ? "Unable to create program"
                                                   : "Unable to create kernel");
                }
            });
        cl_uint position = 0;
        if (!kernel || !bindInputs(node, kernel, position)) return false;

        // Nodes that share this buffer are safe: each write is ordered between the kernels that read it.
        const cl_mem params =
            upload(_resources.paramBuffers[node.name + ("_" + std::to_string(node.output))], node.params,
                   node.paramsSize, "Unable to create parameter buffer", "Unable to update parameter buffer");
        const Size size = sizeOf(node.outputIsFFTSized);
        return params &&
               CheckError(setKernelArguments(kernel, position, output), node.outputKind == IO_TEXTURE
                                                                            ? "Unable to set output texture argument"
                                                                            : "Unable to set output buffer argument") &&
               CheckError(setKernelArguments(kernel, position + 1, size.width, size.height, params,
                                             _resources.colorSpaceBuffer.get(), _frame.time),
                          "Unable to set standard kernel arguments") &&
               CheckError(enqueuePerPixel(_queue, _device, kernel, size.width, size.height),
                          "Unable to enqueue kernel");
    }

    bool bindInputs(const KernelNode& node, cl_kernel kernel, cl_uint& position) {
        constexpr const char* kFailureByKind[] = {"Unable to set input texture argument",
                                                  "Unable to set input buffer argument",
                                                  "Unable to set mipmap texture argument"};
        const auto bind = [&](cl_mem input) {
            return CheckError(setKernelArguments(kernel, position++, input), kFailureByKind[node.inputKind]);
        };
        return std::ranges::all_of(node.inputs, [&](int id) {
            if (node.inputKind != IO_LOD_TEXTURE) return bind(find(node.inputKind, id));
            const std::optional<MipLevels> levels = buildMipChain(node, id);
            if (!levels) log("Error: No mipmaps found for texture index %d\n", id);
            return levels && std::ranges::all_of(*levels, bind);
        });
    }

    /// Level 0 is the input buffer itself.
    std::optional<MipLevels> buildMipChain(const KernelNode& node, int id) {
        const Size size = sizeOf(node.inputIsFFTSized);
        return generateMipmapsInPlace(context(), _queue, _device, _resources.mipChains[id], find(IO_BUFFER, id),
                                      size.width, size.height, node.mipLevel + 1);
    }

    bool runFFT(const KernelNode& node, cl_mem output) {
        const bool inverse = node.isInverseFFT();
        std::unique_ptr<FFTOpenCLKernel>& engine = inverse ? _resources.fftInverse : _resources.fftForward;
        if (!engine) engine = std::make_unique<FFTOpenCLKernel>();
        if (!engine->Initialize(context(), _device, _fftSize.width, _fftSize.height)) {
            log("Failed to initialize OpenCL FFT kernel\n");
            engine.reset();
            return false;
        }

        const FFTFraming framing = fftFramingOf(node, _fftSize);
        const Size image = sizeOf(inverse ? node.outputIsFFTSized : node.inputIsFFTSized);
        const bool done = engine->Execute(_queue, find(IO_BUFFER, node.inputs[0]), output, image.width, image.height,
                                          inverse, framing.normalize, framing.aspect);
        if (!done) log("Failed to execute OpenCL %s\n", inverse ? "iFFT" : "FFT");
        return done;
    }

    PerContextResources& _resources;
    const int _referencesAtStart = _resources.references();
    const std::uint64_t _objectsMadeAtStart = objectsMade();
    bool _cleanedUp = false;
    const cl_device_id _device;
    const cl_command_queue _queue;
    const FrameCall& _frame;
    const Size _fftSize{nextFFTSize(_frame.size.width), nextFFTSize(_frame.size.height)};
    /// The frame's input, until a node writes the working image: till then the working image is read from there, and
    /// no copy of the input is needed. Every kernel writes each pixel of its output, so the first such node leaves the
    /// working image whole.
    cl_mem _input = nullptr;
    cl_mem _output = nullptr;
    /// The caller's host memory, where the device uses it in place.
    cl::Memory _inPlaceInput, _inPlaceOutput;
    bool _outputInPlace = false;
    CurrentImages _current;
};

}  // namespace

namespace {

bool runFrame(cl_command_queue queue, const FrameCall& frame, const std::vector<KernelNode>& nodes) {
    if (!frame.input || !frame.output) {
        log("The host gave no pixel data for the %s image\n", frame.input ? "output" : "source");
        return false;
    }
    if (queue) {
        cl_context context = nullptr;
        cl_device_id device = nullptr;
        return CheckError(clGetCommandQueueInfo(queue, CL_QUEUE_CONTEXT, sizeof context, &context, nullptr),
                          "Unable to get context") &&
               CheckError(clGetCommandQueueInfo(queue, CL_QUEUE_DEVICE, sizeof device, &device, nullptr),
                          "Unable to get device") &&
               GraphRun(*holdResourcesOf(context).record, device, queue, frame).execute(nodes);
    }
    // Device buffers belong to the host's context; a context of ours cannot use them.
    if (frame.gpu_buffers) {
        log("The host gave OpenCL buffers but no OpenCL command queue\n");
        return false;
    }
    const cl::Session session = cl::openSession();
    if (!CheckError(session.status, session.failure)) return false;
    PerContextResources resources(session.context.get());
    const std::lock_guard lock(resources.inUse);
    return GraphRun(resources, session.device, session.queue.get(), frame).execute(nodes);
}

}  // namespace

RunReport RunOpenCLDAG(void* queue, int width, int height, const float* input, float* output, bool gpu_buffers,
                       float time, color_space_t colorSpace, std::vector<KernelNode> nodes) {
    const LogCapture capture;
    const bool ran = runFrame(static_cast<cl_command_queue>(queue),
                              {{width, height}, input, output, gpu_buffers, time, colorSpace}, nodes);
    // A failure that cost no node, such as waiting for the queue, still leaves the output in doubt.
    return {ran && capture.texts().empty(), capture.texts()};
}

void* residentOpenCLQueue() {
    // Never destroyed, like everything that gets cached for its context.
    static const cl::Session& session = *new cl::Session(cl::openSession());
    CheckError(session.status, session.failure);
    return session.queue.get();
}

}  // namespace vl

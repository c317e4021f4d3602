// Running nodes on the OpenCL runner without a plug-in around it.
#pragma once

#include <cstring>

#include "engine/DAGRunners.h"
#include "engine/RenderGraph.h"
#include "platform/Log.h"
#include "tests/support/TestSupport.h"

namespace vl::test {

/// Bit for bit, since a NaN equals nothing.
inline bool sameBits(const Frame& a, const Frame& b) {
    return a.bytes() == b.bytes() && std::memcmp(a.pixels.data(), b.pixels.data(), a.bytes()) == 0;
}

/// Where a run finds its frames: in the host's device buffers, or in host memory.
enum class FrameMemory { Device, Host };

struct NodeRun {
    Frame frame;
    RunReport report;
};

/// Runs the nodes in a linear encoding. Also checks that the input stays as it was.
inline NodeRun runNodesOn(FrameMemory memory, const std::vector<KernelNode>& nodes, const Frame& source,
                          const host::OpenCLDevice& on = device(), float time = 0) {
    constexpr color_space_t kLinear{PRIMARIES_REC709, TF_LINEAR};
    Frame output(source.width, source.height, kUnwritten);
    if (memory == FrameMemory::Host) {
        const Frame input = source;
        RunReport report = RunOpenCLDAG(on.queue(), source.width, source.height, input.pixels[0].data(),
                                        output.pixels[0].data(), false, time, kLinear, nodes);
        EXPECT_TRUE(sameBits(input, source)) << "the input was written to";
        return {output, std::move(report)};
    }
    const cl::Memory in = on.upload(source), out = on.upload(output);
    RunReport report = RunOpenCLDAG(on.queue(), source.width, source.height, reinterpret_cast<float*>(in.get()),
                                    reinterpret_cast<float*>(out.get()), true, time, kLinear, nodes);
    EXPECT_TRUE(sameBits(on.download(in.get(), source.width, source.height), source)) << "the input was written to";
    return {on.download(out.get(), source.width, source.height), std::move(report)};
}

/// The frame of a run on device buffers.
inline Frame runNodes(const std::vector<KernelNode>& nodes, const Frame& source,
                      const host::OpenCLDevice& on = device(), float time = 0) {
    return runNodesOn(FrameMemory::Device, nodes, source, on, time).frame;
}

/// The runner, and the language of the programs that it takes.
enum class Gpu { OpenCL, Metal };
inline constexpr Gpu kGpus[] = {Gpu::OpenCL, Gpu::Metal};

inline const char* nameOf(Gpu gpu) { return gpu == Gpu::Metal ? "Metal" : "OpenCL"; }
inline ProgramLookup programsOf(Gpu gpu) { return gpu == Gpu::Metal ? findMetalProgram : findOpenCLProgram; }

/// The frame of a run on the host's device buffers: on the OpenCL queue of `device()`, or on the Metal queue of
/// `metalDevice()`. Also checks that the input stays as it was.
inline Frame runNodes(Gpu gpu, const std::vector<KernelNode>& nodes, const Frame& source, float time = 0) {
    if (gpu == Gpu::OpenCL) return runNodes(nodes, source, device(), time);
    const host::MetalDevice& on = metalDevice();
    const mtl::Buffer in = on.upload(source), out = on.upload(Frame(source.width, source.height, kUnwritten));
    const RunReport report = RunMetalDAG(on.queue().get(), source.width, source.height, static_cast<float*>(in.get()),
                                         static_cast<float*>(out.get()), true, time, {PRIMARIES_REC709, TF_LINEAR},
                                         nodes);
    EXPECT_TRUE(report.complete) << testing::PrintToString(report.failures);
    EXPECT_TRUE(sameBits(on.download(in, source.width, source.height), source)) << "the input was written to";
    return on.download(out, source.width, source.height);
}

template <class Params>
KernelNode node(const char* name, const char* source, const Params& params, std::vector<int> inputs, int output) {
    return bufferNode(name, source, params, true, inputs, output);
}

inline KernelNode copyNode(int from, int to, Gpu gpu = Gpu::OpenCL) {
    static constexpr copy_params_t kCopy{true};
    return node("copyKernel", programsOf(gpu)("Copy"), kCopy, {from}, to);
}

/// The two passes from buffer 0 to buffer `output`. They point to `params`.
inline std::vector<KernelNode> blurNodes(const blur_params_t& params, int output = kOutputImage,
                                         Gpu gpu = Gpu::OpenCL) {
    KernelNode across = node("expBlurPt1Kernel", programsOf(gpu)("ExpBlurPt1"), params, {0}, 1);
    across.inputKind = IO_LOD_TEXTURE;
    across.outputKind = IO_TEXTURE;
    across.mipLevel = params.mipmap_level;
    KernelNode down = node("expBlurPt2Kernel", programsOf(gpu)("ExpBlurPt2"), params, {1}, output);
    down.inputKind = IO_TEXTURE;
    return {across, down};
}

/// A blur of that many pixels in radius; an aspect ratio of 0 stands for the frame's own.
inline blur_params_t blurOf(const Frame& frame, float pixels, int level, float aspect = 0) {
    return {.blur_method = TEST_BLUR_METHOD_AUTO_LOD,
            .channel = CHANNEL_RGB,
            .blur_radius = 4 * pixels / frame.width,
            .mipmap_level = level,
            .active_aspect_ratio = aspect ? aspect : float(frame.width) / frame.height,
            .image_width = frame.width,
            .image_height = frame.height,
            .enable = true};
}

/// Collects the diagnostics of one thread while it lives.
struct CapturedLog {
    CapturedLog() {
        text.clear();
        setLogSink([](const char* line) { text += line; });
    }
    ~CapturedLog() { setLogSink(nullptr); }

    static inline std::string text;
};

}  // namespace vl::test

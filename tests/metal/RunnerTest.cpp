/*
 * Runs small graphs of kernel nodes through RunMetalDAG and checks both the frame they leave and
 * the report. In the nodes, buffer 0 is the source, -1 the output and 1 an intermediate result.
 * The kernels written out here find their input at index 0, the output at buffer 8 and the frame's
 * width and height at buffers 11 and 12. Runs on the default device share its pipelines, which are
 * looked up by kernel name, so a new text needs a kernel name that no other test uses.
 */
#include <thread>

#include "engine/DAGRunners.h"
#include "engine/RenderGraph.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr color_space_t kLinear{PRIMARIES_REC709, TF_LINEAR};

// What one run left behind: the output frame, read back after the run, and the runner's own
// account of it.
struct MetalRun {
    Frame frame;
    RunReport report;
};

/// Runs the nodes on Metal buffers of the host's queue, or in host memory without a queue.
MetalRun runOnMetal(const std::vector<KernelNode>& nodes, const Frame& source, bool hostMemory = false,
                    Frame output = {0, 0}) {
    // A frame without pixels means that the caller gave none. The replacement is filled with
    // kUnwritten, so a test can tell a pixel that no kernel reached from one that was written.
    if (output.pixels.empty()) output = Frame(source.width, source.height, kUnwritten);
    if (hostMemory) {
        // Without a queue the pointers are plain addresses of pixels, and the run writes straight
        // into this function's copy of the output.
        RunReport report = RunMetalDAG(nullptr, source.width, source.height, source.pixels[0].data(),
                                       output.pixels[0].data(), false, 0, kLinear, nodes);
        return {output, std::move(report)};
    }
    const mtl::Buffer in = metalDevice().upload(source), out = metalDevice().upload(output);
    // With a queue the two float pointers carry the buffers' handles instead of addresses of
    // pixels; the flag after them tells the runner which kind it gets.
    RunReport report =
        RunMetalDAG(metalDevice().queue().get(), source.width, source.height, static_cast<float*>(in.get()),
                    static_cast<float*>(out.get()), true, 0, kLinear, nodes);
    // Checked on each run with a queue, so every test that comes this way also proves that the
    // nodes leave the host's input alone.
    EXPECT_TRUE(metalDevice().download(in, source.width, source.height) == source) << "the input was written to";
    return {metalDevice().download(out, source.width, source.height), std::move(report)};
}

template <class Params>
KernelNode node(const char* name, const char* source, const Params& params, std::vector<int> inputs, int output) {
    // The callers keep their parameters in static objects and their texts alive until the run is
    // over, so nothing a node may point to goes away too early.
    return bufferNode(name, source, params, true, inputs, output);
}

// Copies one buffer to another by the indices described above: copyNode(0, -1) takes the source
// straight to the output.
KernelNode copyNode(int from, int to) {
    static constexpr copy_params_t kCopy{true};
    return node("copyKernel", findMetalProgram("Copy"), kCopy, {from}, to);
}

constexpr const char* kHead = "#include <metal_stdlib>\nusing namespace metal;\n";

TEST(MetalRunner, ACompileFailureEndsEveryFrameWithNothingWrittenAndSaysSoOnce) {
    static constexpr float kUnused = 0;
    const Frame source = noiseFrame(9, 5);
    const std::pair<KernelNode, const char*> failures[] = {
        {node("brokenKernel", "#line 7 \"Broken.metal\"\nnot a program", kUnused, {0}, 1),
         "Failed to load metal library: Broken.metal:7"},
        {node("absentKernel", findMetalProgram("Copy"), kUnused, {0}, 1), "Failed to retrieve kernel function"},
    };
    for (const auto& [failing, message] : failures) {
        for (const bool hostMemory : {false, true}) {
            // The second frame repeats the failure: it must fail again with its own single
            // message, neither silently nor with the first one added.
            for (int frame = 0; frame < 2; ++frame) {
                SCOPED_TRACE(testing::Message()
                             << failing.name << (hostMemory ? " in host memory" : "") << ", frame " << frame);
                // The first node alone would fill the output. It must not, so the runner has to
                // obtain the pipelines of all nodes before any of them takes effect.
                const MetalRun run = runOnMetal({copyNode(0, -1), failing, copyNode(1, -1)}, source, hostMemory);
                EXPECT_FALSE(run.report.complete);
                // An assertion that stops the test, because the next line reads the first element.
                ASSERT_EQ(run.report.failures.size(), 1u);
                EXPECT_THAT(run.report.failures[0], StartsWith(message));
                EXPECT_EQ(run.frame, Frame(9, 5, kUnwritten)) << "not even the node before it took effect";
            }
        }
    }
}

TEST(MetalRunner, AFailedCommandBufferIsReportedAndStillCopiedBackFromHostMemory) {
    static constexpr float kUnused = 0;
    const std::string text = kHead + std::string(R"(
kernel void unboundKernel(device float* out [[buffer(8)]], constant float& missing [[buffer(5)]]) { out[0] = missing; })");
    const KernelNode unbound = node("unboundKernel", text.c_str(), kUnused, {0}, 1);
    // Equal in size but different in noise, so the last check can tell which of the two frames
    // came back.
    const Frame first = noiseFrame(9, 5), second = noiseFrame(9, 5, 0, 1, 2);
    // Must succeed, since it is this run that leaves the first frame in the staging buffer.
    ASSERT_TRUE(runOnMetal({copyNode(0, -1)}, first, true).report.complete);

    const MetalRun run = runOnMetal({copyNode(0, -1), unbound, copyNode(0, -1)}, second, true);
    EXPECT_THAT(run.report.failures,
                ElementsAre("Metal command buffer failed: Full Graph Command Buffer: the argument 'missing' of "
                            "unboundKernel at buffer(5) is not bound"));
    EXPECT_FALSE(run.report.complete);
    // The commands after the failure did not run, so the staging buffer still held the frame before.
    EXPECT_EQ(run.frame, first);
}

// Writes, into every pixel of the output, the number of levels and the width of its LOD input.
constexpr const char* kLevelsProgram = R"(
kernel void levelsKernel(texture2d<float, access::sample> input [[texture(0)]], device float4* output [[buffer(8)]],
                         constant int& width [[buffer(11)]], constant int& height [[buffer(12)]],
                         uint2 id [[thread_position_in_grid]]) {
    if (int(id.x) >= width || int(id.y) >= height) return;
    output[id.y * width + id.x] = float4(input.get_num_mip_levels(), input.get_width(), input.get_height(), 1.0f);
})";

// Expects the smaller of mipLevel + 1 and the full chain. A side of 8 has the levels 8, 4, 2 and
// 1, so level 2 gives 3, while level 10 would need 11 and gets 4. The order of the cases matters
// too: equal sizes follow each other with different levels, and 8 comes back after 16, so textures
// kept from an earlier case would show.
TEST(MetalRunner, AnLODInputGetsTheLevelsItAsksForUpToAllTheTextureHas) {
    static constexpr float kUnused = 0;
    const std::string text = kHead + std::string(kLevelsProgram);
    const struct {
        int side, mipLevel;
        float levels;
    } cases[] = {{8, 0, 1}, {8, 2, 3}, {8, 10, 4}, {8, 3, 4}, {16, 10, 5}, {8, 1, 2}};
    for (const auto& [side, mipLevel, levels] : cases) {
        KernelNode probe = node("levelsKernel", text.c_str(), kUnused, {0}, -1);
        // Makes the runner pass the input as a texture with mip levels, which the kernel reads at
        // texture 0, instead of as a buffer.
        probe.inputKind = IO_LOD_TEXTURE;
        probe.mipLevel = mipLevel;
        // A new size drops the textures and views that the old one had.
        const MetalRun run = runOnMetal({probe}, noiseFrame(side, side));
        EXPECT_TRUE(run.report.complete) << testing::PrintToString(run.report.failures);
        // The kernel writes the same value everywhere, so the far corner shows that the run
        // reached the end of the frame.
        EXPECT_THAT(run.frame.at(side - 1, side - 1), ElementsAre(levels, side, side, 1))
            << side << " x " << side << " at mip level " << mipLevel;
    }
}

TEST(MetalRunner, CallsWithoutAQueueShareTheDefaultDevicesPipelines) {
    // The cache knows a kernel by device and name, so a second text under the same name is never compiled.
    static constexpr char kName[] = "sharedCopyKernel";
    static constexpr copy_params_t kCopy{true};
    // Has no check against the frame's edge, unlike the levels kernel, so it is only right for
    // frames that whole threadgroups cover exactly.
    const std::string text = kHead + std::string(R"(
kernel void sharedCopyKernel(const device float4* in [[buffer(0)]], device float4* out [[buffer(8)]],
                             constant int& width [[buffer(11)]], uint2 id [[thread_position_in_grid]]) {
    out[id.y * width + id.x] = in[id.y * width + id.x];
})");
    const Frame source = noiseFrame(32, 16);  // whole threadgroups
    // Has to come first: this run compiles the good text and leaves its pipeline under the shared
    // name.
    EXPECT_EQ(runOnMetal({node(kName, text.c_str(), kCopy, {0}, -1)}, source, true).frame, source);
    // If this text were ever compiled, the run would fail and leave the output unwritten, so a
    // correct copy proves that the pipeline was reused.
    const KernelNode broken = node(kName, "not a program", kCopy, {0}, -1);
    EXPECT_EQ(runOnMetal({broken}, source, true).frame, source);
    EXPECT_EQ(runOnMetal({broken}, source).frame, source) << "the host's queue is on the default device too";
}

TEST(MetalRunner, RunsOnOneDeviceTakeTurns) {
    // Two instances on one device, at two frame sizes: each run empties the record that the other one uses, unless
    // they wait for each other.
    const std::string text = kHead + std::string(kLevelsProgram);
    static constexpr float kUnused = 0;
    KernelNode probe = node("levelsKernel", text.c_str(), kUnused, {1}, -1);
    probe.inputKind = IO_LOD_TEXTURE;
    // Asks for 16 levels, more than either size has, so each frame gets its full chain: 5 levels
    // for a side of 16 and 7 for 64.
    probe.mipLevel = 15;
    const std::vector<KernelNode> nodes{copyNode(0, 1), probe};
    std::vector<std::thread> instances;
    // Both threads add to it, hence atomic.
    std::atomic<int> wrong = 0;
    for (const int side : {16, 64}) {
        // The side is captured by value because the loop variable is gone before the thread ends;
        // the nodes and the counter are shared by reference.
        instances.emplace_back([&, side] {
            const Frame source = noiseFrame(side, side);
            const Frame expected(side, side, {side == 16 ? 5.0f : 7.0f, float(side), float(side), 1});
            for (int run = 0; run < 30; ++run) {
                // Even runs use host memory and odd ones the host's queue, so the two ways also
                // have to take turns with each other.
                const MetalRun result = runOnMetal(nodes, source, run % 2 == 0);
                wrong += !(result.report.complete && result.frame == expected);
            }
        });
    }
    // Joins before anything that the threads refer to is destroyed, and before the count is read.
    for (std::thread& instance : instances) instance.join();
    EXPECT_EQ(wrong, 0);
}

TEST(MetalRunner, AnHostsBufferThatIsTooShortFailsTheFrameWithoutAGPUWrite) {
    const Frame source = noiseFrame(9, 5);
    // The frame needs 9 x 5 pixels of 16 bytes, which is 720, but the output buffer holds only 9 x
    // 4, which is 576.
    const mtl::Buffer in = metalDevice().upload(source), out = metalDevice().upload(noiseFrame(9, 4));
    // Called directly, because runOnMetal would read the output back at the source's size, which
    // this buffer does not have.
    const RunReport report = RunMetalDAG(metalDevice().queue().get(), 9, 5, static_cast<float*>(in.get()),
                                         static_cast<float*>(out.get()), true, 0, kLinear, {copyNode(0, -1)});
    EXPECT_FALSE(report.complete);
    EXPECT_THAT(report.failures, ElementsAre("The host's Metal output buffer holds fewer than 720 bytes"));
    // The buffer still holds the noise it was uploaded with, so not even the part that would have
    // fitted was written.
    EXPECT_EQ(metalDevice().download(out, 9, 4), noiseFrame(9, 4));
}

}  // namespace
}  // namespace vl::test

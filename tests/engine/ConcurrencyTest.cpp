// Whole graphs rendered from several threads at once, as a host renders several instances.
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "tests/engine/EngineSupport.h"

namespace vl::test {
namespace {

constexpr int kThreads = 4;
constexpr int kFrames = 50;

/// Every tool on, with the settings that a zeroed struct gives it.
GraphParams everyToolOn(const Frame& frame) {
    GraphParams p{};
    p.colorSpace = {PRIMARIES_REC709, TF_LINEAR};
    // Folds over the comma operator, so one call sets `enable` in settings of different types; a
    // tool left out of the list below stays off.
    const auto on = [](auto&... settings) { ((settings.enable = true), ...); };
    on(p.skin, p.sky, p.foliage, p.colorCompressor, p.filmDensity, p.globalAdjustments, p.dynamicRange, p.filmSat,
       p.gamutCompressor, p.curves, p.highlightTone, p.halation, p.bleachBypass, p.grain, p.gunkRemoval,
       p.diffusionMultiply, p.diffusion, p.lensEffects, p.filmMode, p.inputCharts, p.outputCharts);
    // A radius of 3 pixels at mip level 2. On the test's 48-pixel-wide frame blurOf stores it as 4
    // × 3 / 48 = 0.25.
    p.dynamicRangeBlur = p.halationBlur = p.grainBlur = blurOf(frame, 3, 2);
    p.fft.active_aspect_ratio = float(frame.width) / frame.height;
    return p;
}

/// The graph, with a blur through a mip chain and a forward and inverse FFT before its last node, so that these run
/// whatever tools have their programs yet.
std::vector<KernelNode> wholeGraph(const RenderGraph& graph, const blur_params_t& blur, const fft_params_t& framing) {
    std::vector<KernelNode> nodes = graph.nodes();
    // The blur goes from buffer 0 through 1 back to 0, the transforms from 0 through 3 back to 0.
    // These nodes point to `blur` and `framing`, so both must outlive the returned list.
    std::vector<KernelNode> spatial = blurNodes(blur, 0);
    spatial.push_back(node(kForwardFFT, nullptr, framing, {0}, 3));
    spatial.push_back(node(kInverseFFT, nullptr, framing, {3}, 0));
    // Needs a graph of at least one node, whose last node then stays last.
    nodes.insert(nodes.end() - 1, spatial.begin(), spatial.end());
    return nodes;
}

// The sizes are compared first, so that memcmp never reads past the end of the smaller frame.
// Comparing bytes lets a NaN match itself.
bool sameBytes(const Frame& a, const Frame& b) {
    return a.width == b.width && a.height == b.height && std::memcmp(a.pixels.data(), b.pixels.data(), a.bytes()) == 0;
}

TEST(Concurrency, FourThreadsRenderTheWholeGraphAsOneDoesOnAnyContext) {
    const Frame source = noiseFrame(48, 27, 0.05f, 0.95f);
    const GraphParams params = everyToolOn(source);
    const RenderGraph graph(params, false, findOpenCLProgram);
    const fft_params_t framing{params.fft.active_aspect_ratio, true, false};
    const std::vector<KernelNode> nodes = wholeGraph(graph, params.grainBlur, framing);

    const host::OpenCLDevice shared;
    std::vector<std::unique_ptr<host::OpenCLDevice>> separate;
    for (int i = 0; i < kThreads; ++i) separate.push_back(std::make_unique<host::OpenCLDevice>());

    // What the plug-in renders host memory on.
    const auto onOwnContext = [&] {
        Frame output(source.width, source.height, kUnwritten);
        RunReport report = RunOpenCLDAG(residentOpenCLQueue(), source.width, source.height, source.pixels[0].data(),
                                        output.pixels[0].data(), false, 0, params.colorSpace, nodes);
        return NodeRun{std::move(output), std::move(report)};
    };
    struct Setting {
        const char* name;
        std::function<NodeRun(int thread)> render;
    };
    const Setting settings[] = {
        {"one shared host context", [&](int) { return runNodesOn(FrameMemory::Device, nodes, source, shared); }},
        {"a context per thread", [&](int t) { return runNodesOn(FrameMemory::Device, nodes, source, *separate[t]); }},
        {"the plug-in's own context, in host memory", [&](int) { return onOwnContext(); }},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        // One render with no other thread running is the reference for its setting. With a context
        // per thread it uses context 0, so contexts 1 to 3 get their first render inside the
        // threads.
        const NodeRun alone = setting.render(0);
        // Leaves the test while there is no thread yet; destroying a joinable std::thread would
        // end the process.
        ASSERT_TRUE(alone.report.complete);
        std::atomic<int> differing = 0, failed = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // `t` is captured by value, since the loop goes on changing it while the thread runs.
            threads.emplace_back([&, t] {
                for (int frame = 0; frame < kFrames; ++frame) {
                    const NodeRun run = setting.render(t);
                    failed += !run.report.complete;
                    differing += !sameBytes(run.frame, alone.frame);
                }
            });
        }
        // The threads refer to `alone`, `setting` and the counters, so they must end before the
        // counts are read and before any of these goes out of scope.
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(differing, 0) << "of " << kThreads * kFrames << " frames";
    }
}

}  // namespace
}  // namespace vl::test

/*
 * Runs short node lists through the OpenCL runner and compares the frame that comes back, the
 * failures reported and the calls made to the driver. Most lists use a kernel that adds a
 * constant, so a wrong order, a stale buffer or a skipped node shows up as a wrong sum. The
 * fixture's spy records calls and commands and makes chosen calls fail, while its device is new
 * for each test. In the node lists, image 0 starts as the source frame and -1 is the output.
 */
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <ranges>
#include <thread>

#include "tests/engine/EngineSupport.h"
#include "tests/support/OpenCLSpy.h"

namespace vl::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Each channel gets the amount; green also gets the time, and blue the time multiplied by the
// first colour space number, so the picture tells which arguments arrived. The x < width test
// allows a global size rounded up: without it, a column past the edge would write into the next
// row.
constexpr const char* kAddProgram = R"(
__kernel void addKernel(__global const float4* in, __global float4* out, int width, int height,
                        __global const float* amount, __global const int2* color_space, float time) {
    const int x = get_global_id(0), i = get_global_id(1) * width + x;
    if (x < width) out[i] = in[i] + *amount + (float4)(0, time, time * color_space->x, 0);
})";

// The amount is passed on by reference, and the callers give variables that outlive the run, not
// temporaries.
KernelNode addNode(const float& amount, int from = 0, int to = 0) {
    return node("addKernel", kAddProgram, amount, {from}, to);
}

KernelNode brokenNode(int from, int to) {
    // Static, so that a node holding on to its address stays valid after the return.
    static constexpr float kUnused = 0;
    return node("brokenKernel", "#line 7 \"Broken.cl\"\nnot a program", kUnused, {from}, to);
}

Frame plus(Frame frame, Pixel amount) {
    for (Pixel& p : frame.pixels) p = {p[0] + amount[0], p[1] + amount[1], p[2] + amount[2], p[3] + amount[3]};
    return frame;
}

/// The references to a context beyond the spy's own, once the driver's threads have let go of theirs.
int referencesBeyondSpy(const cl::Context& context) {
    cl_uint count = 0;
    // The first query comes at once, then up to 199 more at 5 ms apart, about a second in all. A
    // context that really is still held costs that full second before its count is returned.
    for (int attempt = 0; attempt < 200 && count != 1; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt ? 5 : 0));
        clGetContextInfo(context.get(), CL_CONTEXT_REFERENCE_COUNT, sizeof count, &count, nullptr);
    }
    return static_cast<int>(count) - 1;
}

/// The failures of a run, one a line.
std::string failuresOf(const RunReport& report) {
    std::string text;
    for (const std::string& failure : report.failures) text += failure + "\n";
    return text;
}

// The order of the members matters: the spy is made before the device, so it sees that context as
// its first, and it is destroyed after it.
struct Runner : testing::Test {
    const Frame source = noiseFrame(33, 17);
    const float one = 1, two = 2;
    OpenCLSpy spy;
    const host::OpenCLDevice own;  // Nothing is cached for it yet.
    CapturedLog log;
};

TEST_F(Runner, NodesThatShareAParameterBufferEachGetTheirOwnValues) {
    // Frame after frame on one context: the buffer holds what the last node of the frame before was given.
    const float three = 3;
    // With two as the second value the sum is 3, and green gets 0.5 from each of the two enabled
    // adding nodes, which makes 4. The disabled node in between would add another 2 if it ran.
    // Repeated and changed values check that a block is not taken for unchanged when the buffer
    // holds another node's.
    for (const float* second : {&two, &two, &three, &one}) {
        KernelNode off = addNode(*second);
        off.enabled = false;
        const NodeRun run =
            runNodesOn(FrameMemory::Device, {addNode(one), off, addNode(*second), copyNode(0, -1)}, source, own, 0.5f);
        const float sum = one + *second;
        EXPECT_TRUE(framesNear(run.frame,
                               plus(source, {sum, sum + 2 * 0.5f, sum + 2 * 0.5f * int{PRIMARIES_REC709}, sum}), 1e-6))
            << "then " << *second;
        EXPECT_TRUE(run.report.complete);
        EXPECT_EQ(failuresOf(run.report), "");
    }
    EXPECT_EQ(log.text, "");
}

TEST_F(Runner, HostMemoryServesInPlaceWhereItsAddressAllowsAndOneMemoryMayBeInputAndOutput) {
    // Both nodes read the working image, which still is the input: the second must not see what the first wrote.
    const std::vector<KernelNode> nodes{addNode(one, 0, -1), addNode(two, 0, -1)};
    // 2 and not 3: the second node overwrites the output with input plus 2. A sum of 3 would mean
    // that it had read the first node's result.
    const Frame expected = plus(source, {2, 2, 2, 2});
    const size_t pixels = source.pixels.size();
    for (const bool aligned : {true, false}) {
        for (const bool oneMemory : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (aligned ? "at a page" : "16 bytes past a page") << (oneMemory ? ", in one memory" : ""));
            // A pixel is four floats, 16 bytes, so starting one pixel in takes the address off the
            // page boundary. The frames are a pixel longer to leave room for that.
            const size_t at = aligned ? 0 : 1;  // in pixels
            Frame in(int(pixels) + 1, 1, kUnwritten), out = in;
            std::ranges::copy(source.pixels, in.pixels.begin() + at);
            float* input = in.pixels[at].data();
            float* output = oneMemory ? input : out.pixels[at].data();
            spy.calls.clear();
            const RunReport report = RunOpenCLDAG(own.queue(), source.width, source.height, input, output, false, 0,
                                                  {PRIMARIES_REC709, TF_LINEAR}, nodes);
            EXPECT_TRUE(report.complete) << failuresOf(report);
            const Frame& written = oneMemory ? in : out;
            EXPECT_TRUE(
                std::ranges::equal(written.pixels | std::views::drop(at) | std::views::take(pixels), expected.pixels));
            if (!oneMemory) {
                EXPECT_TRUE(
                    std::ranges::equal(in.pixels | std::views::drop(at) | std::views::take(pixels), source.pixels));
            }
            // Aligned memory is used in place: one buffer if input and output are the same, else
            // two. Unaligned memory must get none.
            EXPECT_EQ(spy.calls["clCreateBuffer in place"], aligned ? (oneMemory ? 1 : 2) : 0);
        }
    }

    // One device buffer as input and output.
    const cl::Memory both = own.upload(source);
    // With the flag after the two pointers set to true, they carry cl_mem handles, not addresses
    // of pixels.
    const auto buffer = reinterpret_cast<float*>(both.get());
    const RunReport report = RunOpenCLDAG(own.queue(), source.width, source.height, buffer, buffer, true, 0,
                                          {PRIMARIES_REC709, TF_LINEAR}, nodes);
    EXPECT_TRUE(report.complete) << failuresOf(report);
    EXPECT_EQ(own.download(both.get(), source.width, source.height), expected);
}

TEST_F(Runner, AFailedNodeMakesTheFrameIncompleteOnBothPathsAndSaysWhyOnce) {
    const fft_params_t framing{33.0f / 17, true, false};
    struct Fault {
        const char* what;
        std::string failing;  // For the spy.
        std::vector<KernelNode> nodes;
        Frame expected;
        const char* failure;
    };
    // The expected frames show what still runs. After the failed build, the second node still adds
    // 1, since image 0 holds the source. With both FFT nodes lost, the last copy delivers the
    // source. Where nothing writes the output, the frame keeps its fill value.
    const Fault faults[] = {
        {"a program that does not build",
         "",
         {brokenNode(0, 0), addNode(one, 0, -1)},
         plus(source, {1, 1, 1, 1}),
         "Build error for brokenKernel: "},
        {"an enqueue that fails",
         "clEnqueueNDRangeKernel addKernel",
         {addNode(one), addNode(two, 0, -1)},
         Frame(source.width, source.height, kUnwritten),
         "Unable to enqueue kernel [-5]"},
        {"an FFT that fails",
         "clEnqueueNDRangeKernel fft_horizontal",  // the row transform, in groups or in strips
         {node(kForwardFFT, nullptr, framing, {0}, 3), node(kInverseFFT, nullptr, framing, {3}, 0), copyNode(0, -1)},
         source,
         "Failed to execute OpenCL FFT"},
        {"no node that writes the output",
         "",
         {addNode(one)},
         Frame(source.width, source.height, kUnwritten),
         "No node writes the output"},
    };
    for (const Fault& fault : faults) {
        for (const FrameMemory memory : {FrameMemory::Device, FrameMemory::Host}) {
            SCOPED_TRACE(testing::Message() << fault.what << (memory == FrameMemory::Host ? ", in host memory" : ""));
            spy.failing = {fault.failing};
            const NodeRun run = runNodesOn(memory, fault.nodes, source, own);
            EXPECT_FALSE(run.report.complete);
            // Two nodes hit the same fault in the enqueue and FFT cases, yet the message must be
            // there just once.
            EXPECT_EQ(std::ranges::count_if(
                          run.report.failures,
                          [&](const std::string& text) { return text.find(fault.failure) != std::string::npos; }),
                      1)
                << failuresOf(run.report);
            EXPECT_EQ(run.frame, fault.expected) << "the nodes that did not need the failed one still ran";
        }
    }
    EXPECT_EQ(log.text, "") << "what a run reports does not go to the log as well";
}

TEST_F(Runner, ABrokenProgramIsReportedWithItsWholeBuildLogAndTriedAgain) {
    // An undeclared name of 20000 letters makes the compiler's message long, so a build log cut to
    // a smaller fixed size fails the test.
    const std::string name(20000, 'q');
    const std::string text = "#line 7 \"Broken.cl\"\n__kernel void brokenKernel() { " + name + "; }";
    static constexpr float kUnused = 0;
    const std::vector<KernelNode> nodes{node("brokenKernel", text.c_str(), kUnused, {0}, 0), addNode(one, 0, -1)};
    const RunReport report = runNodesOn(FrameMemory::Device, nodes, source, own).report;
    ASSERT_EQ(report.failures.size(), 1u) << failuresOf(report);
    EXPECT_THAT(report.failures[0], testing::AllOf(testing::StartsWith("Build error for brokenKernel: "),
                                                   HasSubstr("Broken.cl:7"), HasSubstr(name)));
    // One build for the broken program and one for the adding program. The next run builds just
    // the broken one again, which makes 3: a success is cached, a failure is not.
    EXPECT_EQ(spy.calls["clBuildProgram"], 2);
    runNodes(nodes, source, own);
    EXPECT_EQ(spy.calls["clBuildProgram"], 3);

    const RunReport absent =
        runNodesOn(FrameMemory::Device, {node("absentKernel", kAddProgram, one, {0}, -1)}, source, own).report;
    // The program itself builds; -46 is CL_INVALID_KERNEL_NAME, for a kernel it does not contain.
    EXPECT_EQ(failuresOf(absent), "Unable to create kernel [-46]\n");
}

// The first node leaves source plus 2 in image 1. The copy from 1 to 0 must be skipped along with
// the broken node, or that picture would reach the output.
TEST_F(Runner, WhatASkippedNodeShouldHaveWrittenIsNotRead) {
    // Buffer 1 holds another tool's picture when the node that should replace it fails.
    EXPECT_EQ(runNodes({addNode(two, 0, 1), brokenNode(0, 1), copyNode(1, 0), copyNode(0, -1)}, source, own), source);
}

TEST_F(Runner, ANodeWhoseMipChainCannotBeMadeIsSkipped) {
    const blur_params_t shallow = blurOf(source, 2, 0), deep = blurOf(source, 12, 2);
    std::string failures;
    const auto blurInPlace = [&](const blur_params_t& params) {
        std::vector<KernelNode> nodes = blurNodes(params, 0);
        nodes.push_back(copyNode(0, -1));
        const NodeRun run = runNodesOn(FrameMemory::Device, nodes, source, own);
        failures += failuresOf(run.report);
        return run.frame;
    };
    // The mip program, which nothing has built for this context yet.
    spy.failing = {"clBuildProgram mipmapDownsampleKernel"};
    EXPECT_EQ(blurInPlace(deep), source);
    spy.failing.clear();
    // The shallow blur has depth 0 and needs no mip level, so level 1 remains to be made in the
    // next deep run.
    ASSERT_NE(blurInPlace(shallow), source);

    // Level 1 of the 33 × 17 frame.
    spy.failing = {"clCreateBuffer of " + std::to_string(16 * 16 * 8) + " bytes"};
    // Halving and rounding down gives 16 × 8 pixels, which at 16 bytes each take 2048 bytes.
    EXPECT_EQ(blurInPlace(deep), source);
    EXPECT_THAT(failures, testing::AllOf(HasSubstr("Failed to build mipmap program for device "),
                                         HasSubstr("Failed to create mip level 1 texture: [-5]\n")));
    spy.failing.clear();
    // A failed level must not be remembered: once buffers can be made again, the same blur works.
    EXPECT_NE(blurInPlace(deep), source);
}

TEST_F(Runner, MipLevelsAreSharedBetweenBlursOfDifferentDepths) {
    const blur_params_t deep = blurOf(source, 24, 3), shallow = blurOf(source, 6, 1);
    const Frame first = runNodes(blurNodes(deep), source, own);
    // Cleared after the first deep run, so the count at the end covers the two later frames: an
    // input and an output buffer for each, and no new mip level.
    spy.calls.clear();
    spy.takeCommands();
    runNodes(blurNodes(shallow), source, own);
    // One downsampling step is enough for depth 1, even though the chain was made for depth 3.
    EXPECT_THAT(spy.takeCommands(), ElementsAre("mipmapDownsampleKernel", "expBlurPt1Kernel", "expBlurPt2Kernel"));
    EXPECT_EQ(runNodes(blurNodes(deep), source, own), first);
    // The host's buffers of each frame only.
    EXPECT_EQ(spy.calls["clCreateBuffer"], 2 * 2);
}

TEST_F(Runner, AnFFTEngineThatCannotStartCostsItsNodes) {
    const fft_params_t framing{33.0f / 17, true, false};
    std::vector<KernelNode> nodes{copyNode(0, 1), node(kForwardFFT, nullptr, framing, {0}, 3),
                                  node(kInverseFFT, nullptr, framing, {3}, 0), copyNode(0, -1)};
    // Builds the copy program while builds still work. Without this run, the failure set next
    // would cost the copy nodes as well, and the frame would not arrive.
    runNodes({nodes[0]}, source, own);
    spy.failing = {"clBuildProgram"};
    const NodeRun run = runNodesOn(FrameMemory::Device, nodes, source, own);
    EXPECT_EQ(run.frame, source);
    EXPECT_THAT(failuresOf(run.report), HasSubstr("Failed to initialize OpenCL FFT kernel\n"));
}

TEST_F(Runner, ACallWithoutAQueueLeavesNothingBehind) {
    const blur_params_t blur = blurOf(source, 6, 1);
    const fft_params_t framing{33.0f / 17, true, false};
    std::vector<KernelNode> nodes = blurNodes(blur);
    nodes.insert(nodes.begin(), node(kForwardFFT, nullptr, framing, {0}, 3));

    Frame result(source.width, source.height);
    const RunReport report = RunOpenCLDAG(nullptr, source.width, source.height, source.pixels[0].data(),
                                          result.pixels[0].data(), false, 0, {}, nodes);
    // Recorded commands would hold the queue, and through it the context whose references are
    // counted. The fixture's device made the first context, the runner the second.
    spy.takeCommands();
    ASSERT_EQ(spy.contexts.size(), 2u);
    EXPECT_EQ(referencesBeyondSpy(spy.contexts[1]), 0);
    EXPECT_EQ(result, runNodes(nodes, source, own));
    EXPECT_TRUE(report.complete) << failuresOf(report);

    // The host's device buffers cannot be used on a context of the runner's own.
    const RunReport mixed = RunOpenCLDAG(nullptr, source.width, source.height, source.pixels[0].data(),
                                         result.pixels[0].data(), true, 0, {}, nodes);
    EXPECT_EQ(failuresOf(mixed), "The host gave OpenCL buffers but no OpenCL command queue\n");
}

TEST_F(Runner, AHostsContextIsKeptAliveUntilTheCachesLetGoOfIt) {
    // A run without nodes, on buffers that cannot be made, leaves only the record itself to hold the context.
    spy.failing = {"clCreateBuffer"};
    Frame frame = source;
    // The temporary device lives to the end of this statement. Afterwards the host's own hold on
    // the context is gone, and the one reference left is the cache's, until the cleanup drops it.
    const RunReport report = RunOpenCLDAG(host::OpenCLDevice().queue(), frame.width, frame.height,
                                          frame.pixels[0].data(), frame.pixels[0].data(), false, 0, {}, {});
    EXPECT_EQ(frame, source);
    EXPECT_THAT(failuresOf(report), HasSubstr("Failed to create persistent input buffer [-5]\n"));
    EXPECT_EQ(referencesBeyondSpy(spy.contexts.back()), 1);
    CleanupOpenCLDAGResources();
    EXPECT_EQ(referencesBeyondSpy(spy.contexts.back()), 0);
}

#ifdef __SANITIZE_ADDRESS__
extern "C" void __sanitizer_purge_allocator();
#endif

/// The resident memory of the process, in MiB. AddressSanitizer holds freed memory back, to catch its later use; that
/// is handed back first.
double residentMiB() {
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_purge_allocator();
#endif
    // The first two fields of statm are the total and the resident size in pages. With pages of
    // 4096 bytes, 25600 resident pages are 100 MiB.
    std::ifstream statm("/proc/self/statm");
    double total = 0, resident = 0;
    statm >> total >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

TEST_F(Runner, AHostThatMakesAContextPerFrameLeavesNoneBehind) {
    const Frame frame = noiseFrame(320, 180);
    const fft_params_t framing{320.0f / 180, true, false};
    const std::vector<KernelNode> nodes{node(kForwardFFT, nullptr, framing, {0}, 3),
                                        node(kInverseFFT, nullptr, framing, {3}, 0), copyNode(0, -1)};
    const Frame expected = runNodes(nodes, frame, own);

    spy.keepsContexts = false;  // Else the spy would be the host that keeps them.
    double before = 0;
    constexpr int kFrames = 50;
    for (int i = 0; i < kFrames; ++i) {
        const host::OpenCLDevice perFrame;
        const NodeRun run = runNodesOn(FrameMemory::Device, nodes, frame, perFrame);
        ASSERT_TRUE(run.report.complete) << failuresOf(run.report);
        ASSERT_EQ(run.frame, expected);
        spy.takeCommands();  // Their events would hold the queue and so the context.
        // Measured after the second frame, so that one-time allocations do not count. At 5 MiB
        // each, the 48 contexts after it would add some 240 MiB if their records stayed, far over
        // the limit of 40.
        if (i == 1) before = residentMiB();
    }
    const double after = residentMiB();
    std::cout << "Resident memory after 2 and after " << kFrames << " frames on a context each: " << before << " MiB, "
              << after << " MiB\n";
    // Each context's record holds over 5 MiB here.
    EXPECT_LT(after - before, 40);
}

TEST_F(Runner, AContextLeftIdleKeepsNoScratchImagesAndStillRenders) {
    const blur_params_t blur = blurOf(source, 6, 1);
    const fft_params_t framing{33.0f / 17, true, false};
    std::vector<KernelNode> nodes = blurNodes(blur, 0);
    nodes.insert(nodes.end(), {node(kForwardFFT, nullptr, framing, {0}, 3), node(kInverseFFT, nullptr, framing, {3}, 0),
                               copyNode(0, -1)});
    const Frame expected = runNodes(nodes, source, own);
    cl_uint busy = 0, idle = 0;
    clGetContextInfo(own.context(), CL_CONTEXT_REFERENCE_COUNT, sizeof busy, &busy, nullptr);
    // The limit of an hour spares the context just used; the limit of 0 further down drops what is
    // cached for it.
    releaseIdleOpenCLResources(std::chrono::hours(1));
    EXPECT_EQ(runNodes(nodes, source, own), expected) << "a context in use keeps its record";
    releaseIdleOpenCLResources(std::chrono::milliseconds(0));
    clGetContextInfo(own.context(), CL_CONTEXT_REFERENCE_COUNT, sizeof idle, &idle, nullptr);
    // Objects made on a context hold references to it, so the count must fall by more than 10 when
    // they are released. The last run shows that they are made again on demand.
    EXPECT_LT(idle + 10, busy);
    EXPECT_EQ(runNodes(nodes, source, own), expected);
}

TEST_F(Runner, AnOutOfOrderQueueStillRunsTheNodesInOrder) {
    const host::OpenCLDevice unordered(CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE);
    const Frame large = noiseFrame(256, 256);
    std::vector<KernelNode> nodes;
    // A round adds 1, 2, 1 and 2, so ten rounds add 60. A node that starts before the one it
    // depends on has ended reads an older picture, and the sum then lacks an amount. The run is
    // repeated because such reordering depends on timing.
    for (int i = 0; i < 10; ++i)
        nodes.insert(nodes.end(), {addNode(one, 0, 1), addNode(two, 1, 0), addNode(one), addNode(two)});
    nodes.push_back(copyNode(0, -1));
    for (int run = 0; run < 3; ++run) {
        EXPECT_TRUE(framesNear(runNodes(nodes, large, unordered), plus(large, {60, 60, 60, 60}), 1e-5));
    }
}

}  // namespace
}  // namespace vl::test

// frame_bench WIDTH HEIGHT [SWITCH]...
//
// The time of a frame through the host on OpenCL, with the named boolean parameters on, against the floor that memory
// sets: a kernel that only reads and writes each pixel, run once per pass. The first frame includes compilation, so it
// shows a cold start when POCL_CACHE_DIR names an empty folder.
#include <cstdio>
#include <random>

#include "bench/Timing.h"
#include "host/Frame.h"
#include "tests/support/OpenCLSpy.h"

namespace {

using namespace vl;
using bench::median;

constexpr int kRuns = 21;

/// Codes across the range of a log image, with far more saturated colours than a photograph has.
host::Frame noise(int width, int height) {
    std::mt19937 generator;
    std::uniform_real_distribution<float> code(0.0f, 0.8f);
    host::Frame frame(width, height);
    for (host::Pixel& pixel : frame.pixels) pixel = {code(generator), code(generator), code(generator), 1};
    return frame;
}

double eventMilliseconds(cl_event event) {
    cl_ulong start = 0, end = 0;
    clGetEventProfilingInfo(event, CL_PROFILING_COMMAND_START, sizeof start, &start, nullptr);
    clGetEventProfilingInfo(event, CL_PROFILING_COMMAND_END, sizeof end, &end, nullptr);
    return static_cast<double>(end - start) / 1e6;
}

double floorMilliseconds(const host::OpenCLDevice& device, cl_mem in, cl_mem out, size_t pixels, int passes) {
    const char* text =
        "__kernel void move(__global const float4* in, __global float4* out) {"
        "    out[get_global_id(0)] = in[get_global_id(0)];"
        "}";
    const cl::Program program(clCreateProgramWithSource(device.context(), 1, &text, nullptr, nullptr));
    host::requireSuccess(clBuildProgram(program.get(), 0, nullptr, nullptr, nullptr, nullptr), "building the floor");
    const cl::Kernel kernel(clCreateKernel(program.get(), "move", nullptr));
    clSetKernelArg(kernel.get(), 0, sizeof in, &in);
    clSetKernelArg(kernel.get(), 1, sizeof out, &out);
    return bench::medianMilliseconds(kRuns, [&] {
        for (int pass = 0; pass < passes; ++pass) {
            host::requireSuccess(
                clEnqueueNDRangeKernel(device.queue(), kernel.get(), 1, nullptr, &pixels, nullptr, 0, nullptr, nullptr),
                "running the floor");
        }
        clFinish(device.queue());
    });
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc < 3) throw std::runtime_error("usage: frame_bench WIDTH HEIGHT [SWITCH]...");
    const host::Frame source = noise(std::stoi(argv[1]), std::stoi(argv[2]));
    const host::OpenCLDevice device(CL_QUEUE_PROFILING_ENABLE);
    host::Plugin plugin(host::openBundle(VIRELOOM_BUNDLE).at(0));
    host::Instance instance(plugin);
    std::printf("%d x %d", source.width, source.height);
    for (int i = 3; i < argc; ++i) {
        instance.set(argv[i], true).require(argv[i]);
        std::printf(" %s", argv[i]);
    }

    const cl::Memory in = device.upload(source), out = device.upload(source);
    const auto render = [&] {
        instance
            .render({.source = host::ImageView::packed(in.get(), source.width, source.height),
                     .output = host::ImageView::packed(out.get(), source.width, source.height),
                     .openCLQueue = device.queue()})
            .require("rendering");
    };
    std::printf("\n  %-34s %9.1f ms\n", "first frame", bench::milliseconds(render));
    const double frame = bench::medianMilliseconds(kRuns, render);
    std::printf("  %-34s %9.1f ms\n", "warm frame", frame);

    int passes = 0;
    {
        test::OpenCLSpy spy;
        for (int run = 0; run < kRuns; ++run) render();
        const size_t perFrame = spy.commands.size() / kRuns;
        for (size_t i = 0; i < perFrame; ++i) {
            std::vector<double> times;
            for (int run = 0; run < kRuns; ++run)
                times.push_back(eventMilliseconds(spy.commands[run * perFrame + i].event.get()));
            std::printf("    %-32s %9.1f ms\n", spy.commands[i].name.c_str(), median(times));
            passes += spy.commands[i].name != "copy";
        }
    }
    const double floor = floorMilliseconds(device, in.get(), out.get(), source.pixels.size(), passes);
    std::printf("  floor of %2d passes %24.1f ms\n  %-34s %9.1f\n", passes, floor, "warm frame / floor", frame / floor);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "frame_bench: %s\n", error.what());
    return 1;
}

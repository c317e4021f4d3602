// frame_bench WIDTH HEIGHT [SWITCH | SWITCH=true|false | CHOICE=OPTION | NUMBER=VALUE]...
//
// A frame through the host, with the named boolean parameters on, on both OpenCL paths: device buffers on the host's
// queue, and host memory on the plug-in's own context; and, without a floor, on the host's Metal queue. Each is set
// against the floor that memory sets, a kernel that only reads and writes each pixel, run once per pass; the
// host-memory path counts its upload and download as two more passes. The frames and the floor run in turns, and each
// figure is the best of the runs. The first frame includes compilation, so it shows a cold start when POCL_CACHE_DIR
// names an empty folder. A switch may also be turned off, a number parameter given a value and a choice an option,
// such as gk_strength=0.5 or fm_preset=FM_PRESET_TWO_STRIP.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "bench/Floor.h"
#include "bench/Noise.h"
#include "bench/Timing.h"
#include "host/Frame.h"
#include "tests/support/OpenCLSpy.h"

namespace {

using namespace vl;

double eventMilliseconds(cl_event event) {
    cl_ulong start = 0, end = 0;
    clGetEventProfilingInfo(event, CL_PROFILING_COMMAND_START, sizeof start, &start, nullptr);
    clGetEventProfilingInfo(event, CL_PROFILING_COMMAND_END, sizeof end, &end, nullptr);
    return static_cast<double>(end - start) / 1e6;
}

void printRow(const char* what, const bench::Runs& runs, double floor, int passes) {
    std::printf("  %-34s %8.2f ms  spread %3.0f%%   floor of %d passes %6.2f ms   ratio %5.2f\n", what, runs.best(),
                100 * runs.spread(), passes, floor, runs.best() / floor);
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc < 3) {
        throw std::runtime_error(
            "usage: frame_bench WIDTH HEIGHT [SWITCH | SWITCH=true|false | CHOICE=OPTION | NUMBER=VALUE]...");
    }
    host::Frame source = bench::noise(std::stoi(argv[1]), std::stoi(argv[2]));
    host::Frame output(source.width, source.height);
    const host::OpenCLDevice device(CL_QUEUE_PROFILING_ENABLE);
    host::Plugin plugin(host::openBundle(VIRELOOM_BUNDLE).at(0));
    host::Instance instance(plugin);
    bench::printMachine();
    std::printf("%d x %d", source.width, source.height);
    for (int i = 3; i < argc; ++i) {
        // NAME=VALUE sets a switch to true or false, a number, or a choice to an option.
        const std::string setting = argv[i];
        const size_t equals = setting.find('=');
        const std::string name = setting.substr(0, equals), value = setting.substr(equals + 1);
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (equals == std::string::npos || value == "true" || value == "false") {
            instance.set(name, equals == std::string::npos || value == "true").require(setting);
        } else if (!value.empty() && *end == '\0') {
            instance.set(name, number).require(setting);
        } else {
            instance.set(name, value).require(setting);
        }
        std::printf(" %s", argv[i]);
    }
    std::printf("\n");

    const cl::Memory in = device.upload(source), out = device.upload(source);
    test::OpenCLSpy spy;
    std::vector<std::vector<test::OpenCLSpy::Command>> frames;  // the device path's commands, frame by frame
    const auto onDevice = [&] {
        spy.commands.clear();
        instance
            .render({.source = host::ImageView::packed(in.get(), source.width, source.height),
                     .output = host::ImageView::packed(out.get(), source.width, source.height),
                     .openCLQueue = device.queue()})
            .require("rendering on the host's queue");
        frames.push_back(std::exchange(spy.commands, {}));
    };
    const auto inHostMemory = [&] {
        instance
            .render({.source = host::ImageView::packed(source.pixels.data(), source.width, source.height),
                     .output = host::ImageView::packed(output.pixels.data(), source.width, source.height)})
            .require("rendering in host memory");
        spy.commands.clear();
    };
    // The CPU back end of Metal, which compiles its programs at build time.
    const host::MetalDevice metal;
    const mtl::Buffer metalIn = metal.upload(source), metalOut = metal.upload(source);
    const auto onMetal = [&] {
        instance
            .render({.source = host::ImageView::packed(metalIn.get(), source.width, source.height),
                     .output = host::ImageView::packed(metalOut.get(), source.width, source.height),
                     .metalQueue = metal.queue().get()})
            .require("rendering on the host's Metal queue");
    };
    std::printf("  %-34s %8.1f ms\n", "first frame", bench::milliseconds(onDevice));
    std::printf("  %-34s %8.1f ms\n", "first frame, Metal", bench::milliseconds(onMetal));

    const bench::Floor floor(device, source.pixels.size());
    const std::vector<bench::Runs> runs = bench::interleaved({onDevice, inHostMemory, [&] { floor.pass(); }, onMetal});
    frames.erase(frames.begin(), frames.begin() + 2);  // the first frame and the warm-up

    // Each pass's best time; a copy between buffers is not a pass of the frame.
    std::map<size_t, bench::Runs> byPass;
    for (const auto& commands : frames) {
        for (size_t i = 0; i < commands.size(); ++i) {
            byPass[i].times.push_back(eventMilliseconds(commands[i].event.get()));
        }
    }
    // The FFT engine's passes run over the padded field, so they are set against their own time instead.
    const std::set<std::string> fftPasses{"fftPack_single",          "fftUnpack_single",    "fft_horizontal_single",
                                          "transpose_single_buffer", "fftReducePartial",    "fftReduceFinal",
                                          "fftPackNormalize_single", "fft_horizontal_strip"};
    int passes = 0, framePasses = 0;
    double fft = 0;
    for (const auto& [i, times] : byPass) {
        const std::string& name = frames.front()[i].name;
        std::printf("    %-32s %8.2f ms  spread %3.0f%%\n", name.c_str(), times.best(), 100 * times.spread());
        passes += name != "copy";
        if (fftPasses.contains(name)) {
            fft += times.best();
        } else {
            framePasses += name != "copy";
        }
    }
    const double pass = runs[2].best();
    std::printf("  %-34s %8.2f ms  spread %3.0f%%\n", "floor, one pass", pass, 100 * runs[2].spread());
    printRow("warm frame, host's queue", runs[0], passes * pass, passes);
    printRow("warm frame, host memory", runs[1], (passes + 2) * pass, passes + 2);
    if (fft > 0) {
        std::printf("  %-34s %8.2f ms  floor of %d passes %6.2f ms + FFT engine %6.2f ms   ratio %5.2f\n",
                    "warm frame, host's queue", runs[0].best(), framePasses, framePasses * pass, fft,
                    runs[0].best() / (framePasses * pass + fft));
    }
    std::printf("  %-34s %8.2f ms  spread %3.0f%%\n", "warm frame, host's Metal queue", runs[3].best(),
                100 * runs[3].spread());
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "frame_bench: %s\n", error.what());
    return 1;
}

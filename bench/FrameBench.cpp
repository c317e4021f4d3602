// frame_bench WIDTH HEIGHT [SWITCH | SWITCH=true|false | CHOICE=OPTION | NUMBER=VALUE]...
//
// A frame through the host, with the named boolean parameters on, on both OpenCL paths: device buffers on the host's
// queue, and host memory on the plug-in's own context; and, without a floor, on the host's Metal queue. Each is set
// against the floor that memory sets, a kernel that only reads and writes each pixel, run once per pass, and once
// for a whole mip chain; the host-memory path counts its upload and download as two more passes. The frames and the
// floor run in turns, and each figure is the best of the runs. The first frame includes compilation, so it shows a cold
// start when POCL_CACHE_DIR names an empty folder. A switch may also be turned off, a number parameter given a value
// and a choice an option, such as gk_strength=0.5 or fm_preset=FM_PRESET_TWO_STRIP.
#include <cstdio>
#include <map>

#include "bench/Floor.h"
#include "bench/FramePasses.h"
#include "bench/Noise.h"
#include "bench/Timing.h"
#include "host/Frame.h"

namespace {

using namespace vl;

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
        bench::applySetting(instance, argv[i]);
        std::printf(" %s", argv[i]);
    }
    std::printf("\n");

    bench::QueueFrames queueFrames(device, source);
    std::vector<std::vector<test::OpenCLSpy::Command>> frames;  // the device path's commands, frame by frame
    const auto onDevice = [&] { frames.push_back(queueFrames.render(instance)); };
    const auto inHostMemory = [&] {
        instance
            .render({.source = host::ImageView::packed(source.pixels.data(), source.width, source.height),
                     .output = host::ImageView::packed(output.pixels.data(), source.width, source.height)})
            .require("rendering in host memory");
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

    // Each pass's best time. A copy between buffers is not a pass of the frame, and the FFT engine's passes run over
    // the padded field, so they are set against their own time instead.
    std::map<size_t, bench::Runs> byPass;
    for (const auto& commands : frames) {
        for (size_t i = 0; i < commands.size(); ++i) {
            byPass[i].times.push_back(bench::eventMilliseconds(commands[i].event.get()));
        }
    }
    const std::vector<std::string> names = bench::namesOf(frames.front());
    const std::vector<bench::PassKind> kinds = bench::PassKinds().of(names);
    std::vector<bool> notFFT(names.size());
    int fftPasses = 0;
    double fft = 0;
    for (const auto& [i, times] : byPass) {
        std::printf("    %-32s %8.2f ms  spread %3.0f%%\n", names[i].c_str(), times.best(), 100 * times.spread());
        notFFT[i] = kinds[i] != bench::PassKind::FFT;
        fftPasses += !notFFT[i];
        if (!notFFT[i]) fft += times.best();
    }
    // The first figure counts each of the FFT engine's passes as one over the frame.
    const int framePasses = bench::floorPasses(kinds, notFFT), passes = framePasses + fftPasses;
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

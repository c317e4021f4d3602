// command_line_bench [WIDTH HEIGHT]
//
// What a render from the host's command line spends its time on, phase by phase, as vireloom-host runs them:
// loading the bundle and making an instance, the first render (which builds the programs, from PoCL's cache when it
// is warm), reading the input file, the frame itself once its programs exist, and writing the output file. The file is
// an EXR of float RGB, 1920 × 1080 unless given. Loading and the first render are timed on a fresh OpenCL context each
// run, as a new process gets; the first load of all also starts PoCL, which a process does once. The time before main,
// mostly the dynamic linking of OpenImageIO, is not counted: `time vireloom-host --version` shows it.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/Noise.h"
#include "bench/Timing.h"
#include "host/ImageFile.h"

namespace {

using namespace vl;

constexpr int kRuns = 7;

/// What one process holds once it has started: the plug-in, the device and an instance.
struct Session {
    explicit Session(const host::ClipFormat& format) { instance.connectSource(format).require("connecting"); }

    host::Plugin plugin{host::openBundle(VIRELOOM_BUNDLE).at(0)};
    host::OpenCLDevice device;
    host::Instance instance{plugin};
};

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1920, height = argc > 2 ? std::atoi(argv[2]) : 1080;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "command_line_bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path input = folder / "in.exr", output = folder / "out.exr";
    const host::ClipFormat rgb{kOfxImageComponentRGB, kOfxBitDepthFloat};
    host::writeImage(input, bench::noise(width, height), rgb);

    const double first = bench::milliseconds([&] { Session{rgb}; });
    std::unique_ptr<Session> session;
    host::Frame source(1, 1), graded(1, 1);
    const host::Frame speck(1, 1);
    const auto runs =
        bench::interleaved({
                               [&] {
                                   session.reset();
                                   session = std::make_unique<Session>(rgb);
                               },
                               [&] { host::renderFrame(session->instance, speck, &session->device); },
                               [&] { source = host::readImage(input); },
                               [&] { graded = host::renderFrame(session->instance, source, &session->device); },
                               [&] { host::writeImage(output, graded, rgb); },
                           },
                           kRuns);
    std::printf("%u cores; best of %d interleaved runs, spread = median / best - 1\n",
                std::thread::hardware_concurrency(), kRuns);
    const char* phases[] = {"load and instance", "first render of 1 x 1 (program builds)", "read", "frame", "write"};
    std::printf("%d x %d, float RGB EXR, milliseconds\n", width, height);
    std::printf("%-42s      %8.1f\n", "first load, starting PoCL", first);
    for (size_t i = 0; i < runs.size(); ++i) {
        std::printf("%-42s best %8.1f  spread %4.2f\n", phases[i], runs[i].best(), runs[i].spread());
    }
    std::filesystem::remove_all(folder);
}

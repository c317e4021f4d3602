// command_line_bench [WIDTH HEIGHT]
//
// What a render from the host's command line spends its time on, phase by phase, as vireloom-host runs them:
// loading the bundle and making an instance, the first render (which builds the programs, from PoCL's cache when it
// is warm), reading the input file, the frame itself once its programs exist, and writing the output file. The file is
// an EXR of float RGB, 1920 × 1080 unless given. Loading and the first render are timed on a fresh OpenCL context each
// run, as a new process gets; the first load of all also starts PoCL, which a process does once.
//
// Then whole processes, in turns with a floor: command_line_floor, which links what vireloom-host links and does
// nothing; `vireloom-host --version`, which is the floor and the program's own start before main; a render of a 1 × 1
// file, which is start-up as a whole; and a render of the file above, end to end.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/Noise.h"
#include "bench/Timing.h"
#include "host/ImageFile.h"

extern char** environ;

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

/// Runs the program to its end, with its standard output thrown away; throws unless it succeeds.
void run(std::vector<std::string> words) {
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = 0;
    const bool spawned = posix_spawn(&child, arguments[0], &quiet, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    if (!spawned || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(words[0] + " failed");
    }
}

void print(const char* phase, const bench::Runs& runs) {
    std::printf("%-46s best %8.1f  spread %4.2f\n", phase, runs.best(), runs.spread());
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1920, height = argc > 2 ? std::atoi(argv[2]) : 1080;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "command_line_bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path input = folder / "in.exr", output = folder / "out.exr", speckFile = folder / "1x1.exr";
    const host::ClipFormat rgb{kOfxImageComponentRGB, kOfxBitDepthFloat};
    host::writeImage(input, bench::noise(width, height), rgb);
    host::writeImage(speckFile, bench::noise(1, 1), rgb);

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
    session.reset();

    const std::string bundles = std::filesystem::path(VIRELOOM_BUNDLE).parent_path();
    const auto render = [&](const std::filesystem::path& in) {
        return [&, in] { run({HOST_PROGRAM, "render", in, output, "--path", bundles, "-q"}); };
    };
    const auto processes = bench::interleaved({[] { run({FLOOR_PROGRAM}); },
                                               [] {
                                                   run({HOST_PROGRAM, "--version"});
                                               },
                                               render(speckFile), render(input)},
                                              kRuns);

    std::printf("%u cores; best of %d interleaved runs, spread = median / best - 1\n",
                std::thread::hardware_concurrency(), kRuns);
    std::printf("%d x %d, float RGB EXR, milliseconds\n", width, height);
    std::printf("%-46s      %8.1f\n", "first load, starting PoCL", first);
    const char* phases[] = {"load and instance", "first render of 1 x 1 (program builds)", "read", "frame", "write"};
    for (size_t i = 0; i < runs.size(); ++i) print(phases[i], runs[i]);
    const char* whole[] = {"process: the floor, linked as vireloom-host", "process: vireloom-host --version",
                           "process: render of 1 x 1 (start-up)", "process: render, end to end"};
    for (size_t i = 0; i < processes.size(); ++i) print(whole[i], processes[i]);
    std::filesystem::remove_all(folder);
}

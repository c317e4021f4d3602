/*
 * Prepares the environment during static initialisation and supplies the devices, frames,
 * comparisons, folders and child processes that tests share. Devices are created on first use and
 * then kept for the program's life. Folders are named after the running test and emptied on each
 * request, so they can be had only inside a test, and asking twice discards what the first call's
 * folder held.
 */
#include "tests/support/TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace vl::test {
namespace {

/// Keeps PoCL's compiled kernels in the build tree, however a test program is started.
[[maybe_unused]] const int kernelCacheChosen = setenv("POCL_CACHE_DIR", BUILD_FOLDER "/pocl-cache", 0);
/// And the CPU back end of Metal finds the programs that the build compiled.
[[maybe_unused]] const int metalCacheChosen = setenv("VL_METAL_CACHE_DIR", BUILD_FOLDER "/metal-cache", 0);
/// No test reaches the user's own home, where the plug-in keeps its looks.
[[maybe_unused]] const int homeChosen = setenv("HOME", BUILD_FOLDER "/home", 1);

/// An empty folder under `base` in the build tree, named after the running test.
std::filesystem::path freshFolder(const char* base) {
    // The pointer is null while no test is running.
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    // Names of parameterised tests contain slashes, which become further levels of folders here.
    const auto folder = std::filesystem::path(BUILD_FOLDER) / base / test.test_suite_name() / test.name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

const host::OpenCLDevice& device() {
    // Built by the first call, so a program that never asks for it opens no OpenCL device here.
    static const host::OpenCLDevice shared;
    return shared;
}

const host::MetalDevice& metalDevice() {
    static const host::MetalDevice shared;
    return shared;
}

Frame noiseFrame(int width, int height, float low, float high, unsigned seed) {
    // The seed fixes the generator's sequence, but the distribution is left to the standard
    // library, so exact values may differ between libraries.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> values(low, high);
    Frame frame(width, height);
    for (Pixel& pixel : frame.pixels) {
        for (float& channel : pixel) channel = values(generator);
    }
    return frame;
}

Frame makeFrame(int width, int height, const std::function<Pixel(int, int)>& pixelAt) {
    Frame frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) frame.at(x, y) = pixelAt(x, y);
    }
    return frame;
}

Frame opaque(Frame frame) {
    for (Pixel& pixel : frame.pixels) pixel[3] = 1;
    return frame;
}

testing::AssertionResult framesNear(const Frame& actual, const Frame& expected, double tolerance) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return testing::AssertionFailure() << "the frame is " << actual.width << " x " << actual.height;
    }
    // The equal sizes checked above let one index serve both frames.
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            const double is = actual.pixels[i][c];
            const double wanted = expected.pixels[i][c];
            // With a tolerance of 0.001, an expected 50 allows 0.05 and an expected 0.01 allows
            // 0.001. The test is written to continue on success, so a NaN, which compares false,
            // falls through to the failure.
            if (std::abs(is - wanted) <= tolerance * std::max(1.0, std::abs(wanted))) continue;
            return testing::AssertionFailure() << "channel " << c << " of pixel (" << i % actual.width << ", "
                                               << i / actual.width << ") is " << is << ", not " << wanted;
        }
    }
    return testing::AssertionSuccess();
}

OfxStatus statusOf(const std::function<void()>& operation) {
    try {
        operation();
        return kOfxStatOK;
    } catch (const host::ActionError& error) {
        return error.status;
    }
}

std::vector<std::string> splitText(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    // Empty pieces inside the text are kept, but a closing separator adds none: "a,,b," gives "a",
    // "" and "b". Empty text gives no pieces.
    for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
    return pieces;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    // Copies every byte, white space and nulls included; StandIns::arguments relies on the nulls.
    return {std::istreambuf_iterator<char>(file), {}};
}

std::filesystem::path scratchFolder() { return freshFolder("scratch"); }

std::filesystem::path homeOfTest() {
    const std::filesystem::path home = freshFolder("homes");
    // HOME keeps this value after the test ends, until something sets it again.
    setenv("HOME", home.c_str(), 1);
    return home;
}

ProcessResult runProcess(const std::vector<std::string>& command, const std::function<void(int)>& meanwhile) {
    // execvp wants a null-terminated array of mutable pointers. It is built before the fork, so
    // the child need not allocate memory.
    std::vector<char*> arguments;
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);

    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + command[0]);
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        // Reached only when execvp fails; 127 is the shell's code for a command not found. _exit
        // skips the exit handlers and buffered output copied from the parent.
        _exit(127);
    }
    // While the parent held this end open, the read loop would never see the end of the output.
    close(ends[1]);
    // Nothing is read until this returns, so a child that fills the pipe waits for it.
    if (meanwhile) meanwhile(child);
    std::string output;
    char block[4096];
    for (ssize_t count; (count = read(ends[0], block, sizeof block)) > 0;) output.append(block, count);
    close(ends[0]);
    int status = 0;
    // Waiting comes after reading, since a child blocked on a full pipe would never exit.
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace vl::test

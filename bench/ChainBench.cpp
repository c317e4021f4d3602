// chain_bench [WIDTH HEIGHT] [blur | diffusion]
//
// The engine's two spatial chains as the graph runs them, against the floor of their passes: the two-pass blur with
// its mip levels, at four radii; and the diffusion chain of FFT nodes (packing with mirror
// padding, normalisation of the point-spread function, the row transforms and transposes, the spectral multiply and
// the unpacking), against FFTW on all cores doing its three transforms of the same padded fields. The tools' own
// programs around the chains are stand-ins that do nothing, and are not timed.
#include <fftw3.h>

#include <complex>
#include <cstdio>
#include <map>
#include <random>

#include "bench/Floor.h"
#include "bench/Timing.h"
#include "engine/DAGRunners.h"
#include "engine/RenderGraph.h"
#include "engine/Sizes.h"
#include "tests/support/OpenCLSpy.h"

namespace {

using namespace vl;

/// A program named after the tool's kernel that writes nothing.
const char* standIn(const std::string& stem) {
    static std::map<std::string, std::string> texts;
    std::string name = stem;
    name[0] = static_cast<char>(std::tolower(name[0]));
    return texts
        .try_emplace(stem, "__kernel void " + name +
                               "Kernel(__global const float* a, __global const float* b, __global float* c, int w, "
                               "int h, __global const void* p, __global const void* s, float t) {}")
        .first->second.c_str();
}

const char* programOrStandIn(const std::string& stem) {
    if (const char* text = findOpenCLProgram(stem)) return text;
    return standIn(stem);
}

/// The point-spread function's node writes nothing by itself here, so it gets a Gaussian once.
const char* gaussianPSF() {
    return "__kernel void diffusionPSFKernel(__global const float* a, __global float4* out, int w, int h,"
           "                                 __global const void* p, __global const void* s, float t) {"
           "    const int x = get_global_id(0), y = get_global_id(1);"
           "    if (x >= w || y >= h) return;"
           "    const float r = hypot((float)(x - w / 2), (float)(y - h / 2)) / 20.0f;"
           "    out[y * w + x] = (float4)(exp(-r * r));"
           "}";
}

const char* withGaussianPSF(const std::string& stem) {
    return stem == "DiffusionPSF" ? gaussianPSF() : programOrStandIn(stem);
}

double eventMilliseconds(cl_event event) {
    cl_ulong start = 0, end = 0;
    clGetEventProfilingInfo(event, CL_PROFILING_COMMAND_START, sizeof start, &start, nullptr);
    clGetEventProfilingInfo(event, CL_PROFILING_COMMAND_END, sizeof end, &end, nullptr);
    return static_cast<double>(end - start) / 1e6;
}

/// Runs a graph on device buffers and adds up the device time of the commands that `timed` picks.
class GraphTiming {
public:
    GraphTiming(const host::OpenCLDevice& device, int width, int height, const GraphParams& params,
                ProgramLookup lookup, std::function<bool(const std::string&)> timed)
        : _device(device), _width(width), _height(height), _graph(params, false, lookup), _timed(std::move(timed)) {
        std::mt19937 generator;
        std::uniform_real_distribution<float> value(0, 1);
        std::vector<float> pixels(4 * static_cast<size_t>(width) * height);
        for (float& v : pixels) v = value(generator);
        _in = device.upload(pixels.data(), pixels.size() * 4);
        _out = device.upload(pixels.data(), pixels.size() * 4);
    }

    /// The device time of the picked commands of one frame; each command's own times go to `byName`.
    double run() {
        test::OpenCLSpy spy;
        RunOpenCLDAG(_device.queue(), _width, _height, reinterpret_cast<const float*>(_in.get()),
                     reinterpret_cast<float*>(_out.get()), true, 0, {PRIMARIES_REC709, TF_LINEAR}, _graph.nodes());
        double total = 0;
        std::map<std::string, double> frame;
        for (const auto& command : spy.commands) {
            if (!_timed(command.name)) continue;
            const double time = eventMilliseconds(command.event.get());
            frame[command.name] += time;
            total += time;
        }
        for (const auto& [name, time] : frame) byName[name].times.push_back(time);
        return total;
    }

    std::map<std::string, bench::Runs> byName;

private:
    const host::OpenCLDevice& _device;
    int _width, _height;
    RenderGraph _graph;
    std::function<bool(const std::string&)> _timed;
    cl::Memory _in, _out;
};

GraphParams linearFrame(int width, int height) {
    GraphParams params{};
    params.colorSpace = {PRIMARIES_REC709, TF_LINEAR};
    params.fft.active_aspect_ratio = static_cast<float>(width) / static_cast<float>(height);
    return params;
}

/// Runs each piece of work in turns with the floor; prints the best times and returns the runs, floor last.
std::vector<bench::Runs> againstFloor(const bench::Floor& floor, std::vector<std::function<void()>> works) {
    works.push_back([&] { floor.pass(); });
    return bench::interleaved(works);
}

void printBreakdown(const std::map<std::string, bench::Runs>& byName) {
    for (const auto& [name, runs] : byName) std::printf("      %-28s %8.2f ms\n", name.c_str(), runs.best());
}

void blurs(const host::OpenCLDevice& device, const bench::Floor& floor, int width, int height) {
    // The two passes and the copy into an image that came before them until the levels were made from the input
    // itself, so that figures from then and now compare; the mip levels are not counted. The last column sets the
    // pair against the two passes alone.
    constexpr int kPasses = 3;
    std::printf("  blur pair (floor of %d passes; the mip levels are not counted)\n", kPasses);
    std::printf("    %-14s %9s %9s %9s %7s %7s %9s\n", "radius", "pair", "floor", "ratio", "spread", "floor±",
                "ratio, 2");
    for (const float pixels : {2.5f, 6.0f, 50.0f, 400.0f}) {
        GraphParams params = linearFrame(width, height);
        params.halation.enable = true;
        params.halationBlur = {.blur_method = TEST_BLUR_METHOD_AUTO_LOD,
                               .channel = CHANNEL_RGB,
                               .blur_radius = 4 * pixels / static_cast<float>(width),
                               .mipmap_level = blur_amount_to_mipmap_level(4 * pixels / width, width, height),
                               .active_aspect_ratio = params.fft.active_aspect_ratio,
                               .image_width = width,
                               .image_height = height,
                               .enable = true};
        GraphTiming graph(device, width, height, params, programOrStandIn, [](const std::string& name) {
            return name.starts_with("expBlur") || name.starts_with("mipmap");
        });
        bench::Runs pair;
        const auto runs = againstFloor(floor, {[&] { pair.times.push_back(graph.run()); }});
        pair.times.erase(pair.times.begin());  // the warm-up
        const double floorTime = kPasses * runs.back().best();
        std::printf("    %5.0f px, L%-3d %9.2f %9.2f %9.2f %6.0f%% %6.0f%% %9.2f\n", pixels,
                    params.halationBlur.mipmap_level, pair.best(), floorTime, pair.best() / floorTime,
                    100 * pair.spread(), 100 * runs.back().spread(), pair.best() / (2 * runs.back().best()));
        printBreakdown(graph.byName);
    }
}

/// FFTW's share of the diffusion chain: the image's and the point-spread function's forward transforms, and the
/// inverse, each of two complex planes of the padded size.
class FFTWChain {
public:
    FFTWChain(int width, int height) : _plane(static_cast<size_t>(width) * height), _a(2 * _plane), _b(_a) {
        const int lengths[] = {height, width};
        const auto plan = [&](std::vector<std::complex<float>>& in, std::vector<std::complex<float>>& out, int sign) {
            return fftwf_plan_many_dft(2, lengths, 2, reinterpret_cast<fftwf_complex*>(in.data()), nullptr, 1,
                                       static_cast<int>(_plane), reinterpret_cast<fftwf_complex*>(out.data()), nullptr,
                                       1, static_cast<int>(_plane), sign, FFTW_MEASURE);
        };
        _forward = plan(_a, _b, FFTW_FORWARD);
        _inverse = plan(_b, _a, FFTW_BACKWARD);
        std::mt19937 generator;
        std::uniform_real_distribution<float> value(-1, 1);
        for (auto& element : _a) element = {value(generator), value(generator)};
    }
    ~FFTWChain() {
        fftwf_destroy_plan(_forward);
        fftwf_destroy_plan(_inverse);
    }
    void run() const {
        fftwf_execute(_forward);
        fftwf_execute(_forward);
        fftwf_execute(_inverse);
    }

private:
    size_t _plane;
    std::vector<std::complex<float>> _a, _b;
    fftwf_plan _forward, _inverse;
};

void diffusion(const host::OpenCLDevice& device, const bench::Floor& floor, int width, int height) {
    GraphParams params = linearFrame(width, height);
    params.diffusion.enable = true;
    params.diffusionMultiply = {FFT_RGB_INTERLEAVED, FFT_RGB_INTERLEAVED, FFT_BLEND_MULTIPLY_COMPONENTS, true};
    GraphTiming graph(device, width, height, params, withGaussianPSF,
                      [](const std::string& name) { return name.starts_with("fft") || name.starts_with("transpose"); });
    const FFTWChain fftw(nextFFTSize(width), nextFFTSize(height));
    bench::Runs chain;
    const auto runs = againstFloor(floor, {[&] { chain.times.push_back(graph.run()); }, [&] { fftw.run(); }});
    chain.times.erase(chain.times.begin());
    std::printf("  diffusion chain, padded to %d x %d\n", nextFFTSize(width), nextFFTSize(height));
    std::printf("    %-20s %9.2f ms  spread %3.0f%%\n", "ours", chain.best(), 100 * chain.spread());
    std::printf("    %-20s %9.2f ms  spread %3.0f%%\n", "FFTW, 3 transforms", runs[1].best(), 100 * runs[1].spread());
    std::printf("    %-20s %9.2f\n", "ours / FFTW", chain.best() / runs[1].best());
    printBreakdown(graph.byName);
}

}  // namespace

int main(int argc, char** argv) try {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    fftwf_init_threads();
    fftwf_plan_with_nthreads(static_cast<int>(std::thread::hardware_concurrency()));
    const host::OpenCLDevice device(CL_QUEUE_PROFILING_ENABLE);
    bench::printMachine();
    std::vector<std::pair<int, int>> sizes{{1920, 1080}, {3840, 2160}};
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The last argument may name the one chain to time.
    const std::string only = arguments.size() % 2 ? arguments.back() : "";
    if (arguments.size() >= 2) sizes = {{std::stoi(arguments[0]), std::stoi(arguments[1])}};
    for (const auto& [width, height] : sizes) {
        std::printf("%d x %d\n", width, height);
        const bench::Floor floor(device, static_cast<size_t>(width) * height);
        if (only != "diffusion") blurs(device, floor, width, height);
        if (only != "blur") diffusion(device, floor, width, height);
    }
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "chain_bench: %s\n", error.what());
    return 1;
}

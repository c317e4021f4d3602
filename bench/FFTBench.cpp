// fft_bench [WIDTH HEIGHT]
//
// A forward and an inverse transform of a float4 field (two complex fields) by our engine, by clFFT and VkFFT on the
// same OpenCL device, and by FFTW on all cores. Errors are relative RMS: of the spectrum against FFTW's in double
// precision, and of the round trip against the input. Each library gets the data in the layout it prefers.
#include "engine/FFTOpenCLKernel.h"
// The peers include OpenCL themselves, after our header has chosen its version.
#include <clFFT.h>
#include <fftw3.h>
// vkFFT.h reads this macro while it is being included, so the definition has to stand before it; 3
// selects the OpenCL back end.
#define VKFFT_BACKEND 3
#include <vkFFT.h>

#include <complex>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "bench/Timing.h"
#include "host/Frame.h"

namespace {

using namespace vl;
using host::requireSuccess;

/// Two complex planes, one after the other.
using Field = std::vector<std::complex<float>>;

// The input and the reference every library is measured against. `spectrum` has the input's
// layout, plane after plane in row order, and is the unscaled forward transform.
struct Problem {
    int width, height;
    Field input;
    std::vector<std::complex<double>> spectrum;
};

/// A library, set up for one problem.
class Transform {
public:
    virtual ~Transform() = default;
    /// Turns the field into its spectrum or back, and waits.
    virtual void run(bool inverse) = 0;
    /// What the last run produced.
    virtual Field result(bool inverse) = 0;
};

/// Keeps the field in a device buffer. A library that is faster out of place writes the spectrum to a second one.
class DeviceTransform : public Transform {
protected:
    // Both buffers start with the input, which gives them their size; the second holds a spectrum
    // only after a forward run.
    DeviceTransform(const host::OpenCLDevice& device, const Field& field)
        : _device(device),
          _count(field.size()),
          _field(device.upload(field.data(), bytes())),
          _spectrum(device.upload(field.data(), bytes())) {}

    size_t bytes() const { return _count * sizeof(Field::value_type); }
    // A forward run reads `_field` and writes `_spectrum`; an inverse one goes the other way. An
    // inverse therefore needs a forward run before it, and it overwrites the input with the round
    // trip.
    cl_mem from(bool inverse) const { return (inverse ? _spectrum : _field).get(); }
    cl_mem to(bool inverse) const { return from(!inverse); }
    Field read(cl_mem buffer) const {
        Field field(_count);
        _device.download(buffer, field.data(), bytes());
        return field;
    }

    const host::OpenCLDevice& _device;
    // Declared before the buffers because their initialisers call bytes(), which reads it.
    size_t _count;
    cl::Memory _field, _spectrum;
};

/// Reads `field` as a matrix of that many rows.
Field transposed(const Field& field, size_t rows) {
    // With two planes a0 a1 a2 b0 b1 b2 and 2 rows there are 3 columns, and b1 at index 4 moves to
    // 4 % 3 * 2 + 4 / 3 = 3, giving a0 b0 a1 b1 a2 b2. A second call with 3 rows undoes it. The
    // size has to be a multiple of `rows`.
    const size_t columns = field.size() / rows;
    Field result(field.size());
    for (size_t i = 0; i < field.size(); ++i) result[i % columns * rows + i / columns] = field[i];
    return result;
}

// Our engine takes one float4 per pixel, the first plane's complex value followed by the second's.
// The planes are interleaved before the upload and separated again in result(), both outside the
// timed run().
class Ours : public DeviceTransform {
public:
    Ours(const host::OpenCLDevice& device, const Problem& problem)
        : DeviceTransform(device, transposed(problem.input, 2)), _width(problem.width), _height(problem.height) {
        // Initialize and Execute return true on success while requireSuccess expects zero, hence
        // the negations.
        requireSuccess(!_engine.Initialize(device.context(), device.id(), _width, _height), "our engine's set-up");
    }
    void run(bool inverse) override {
        const float aspect = static_cast<float>(_width) / static_cast<float>(_height);
        requireSuccess(
            !_engine.Execute(_device.queue(), from(inverse), to(inverse), _width, _height, inverse, false, aspect),
            "our transform");
        // Waits for the queue, so that a timed run covers the transform and not just its
        // submission.
        clFinish(_device.queue());
    }
    // The buffer is read as one row per pixel, `_count / 2` of them, which brings back plane after
    // plane.
    Field result(bool inverse) override { return transposed(read(to(inverse)), _count / 2); }

private:
    int _width, _height;
    FFTOpenCLKernel _engine;
};

class ClFFT : public DeviceTransform {
public:
    ClFFT(const host::OpenCLDevice& device, const Problem& problem) : DeviceTransform(device, problem.input) {
        clfftSetupData setup;
        clfftInitSetupData(&setup);
        // The library has to be set up before any plan is made.
        requireSuccess(clfftSetup(&setup), "clfftSetup");
        const size_t lengths[] = {static_cast<size_t>(problem.width), static_cast<size_t>(problem.height)};
        requireSuccess(clfftCreateDefaultPlan(&_plan, device.context(), CLFFT_2D, lengths), "clfftCreateDefaultPlan");
        // One call transforms both planes: two batches, the second starting `_count / 2` elements
        // after the first, on the input side as on the output side.
        clfftSetPlanBatchSize(_plan, 2);
        clfftSetPlanDistance(_plan, _count / 2, _count / 2);
        // clFFT works in place by default, whereas run() hands it two different buffers.
        clfftSetResultLocation(_plan, CLFFT_OUTOFPLACE);
        // Baking generates and builds the kernels now; otherwise the first transform would do it.
        // A plan's settings have to be made before this.
        requireSuccess(clfftBakePlan(_plan, 1, &_queue, nullptr, nullptr), "clfftBakePlan");
    }
    ~ClFFT() override {
        // The plan goes first, since the teardown releases the library's own state.
        clfftDestroyPlan(&_plan);
        clfftTeardown();
    }
    void run(bool inverse) override {
        cl_mem in = from(inverse), out = to(inverse);
        requireSuccess(clfftEnqueueTransform(_plan, inverse ? CLFFT_BACKWARD : CLFFT_FORWARD, 1, &_queue, 0, nullptr,
                                             nullptr, &in, &out, nullptr),
                       "clfftEnqueueTransform");
        clFinish(_queue);
    }
    // No scaling is needed: clFFT divides the backward transform by the plane's size by default.
    Field result(bool inverse) override { return read(to(inverse)); }

private:
    cl_command_queue _queue = _device.queue();
    clfftPlanHandle _plan = 0;
};

// Works in place on `_field`, so the one buffer holds the spectrum after a forward run and the
// field after an inverse one. Runs have to alternate, starting with a forward one, and a result
// has to be read before the next run replaces it.
class VkFFT : public DeviceTransform {
public:
    /// VkFFT computes its twiddle factors unless it is told to tabulate them.
    VkFFT(const host::OpenCLDevice& device, const Problem& problem, bool tabulate)
        : DeviceTransform(device, problem.input) {
        VkFFTConfiguration configuration{};
        configuration.FFTdim = 2;
        configuration.size[0] = problem.width;
        configuration.size[1] = problem.height;
        configuration.numberBatches = 2;
        // Has the inverse divided by the plane's size, so that the round trip compares directly
        // with the input.
        configuration.normalize = 1;
        configuration.useLUT = tabulate;
        // The configuration takes addresses, not values. They point at members so that they stay
        // valid as long as the application does, which also means that the object must not be
        // moved.
        configuration.device = &_id;
        configuration.context = &_context;
        configuration.buffer = &_buffer;
        configuration.bufferSize = &_bytes;
        requireSuccess(initializeVkFFT(&_application, configuration), "initializeVkFFT");
    }
    ~VkFFT() override { deleteVkFFT(&_application); }
    void run(bool inverse) override {
        VkFFTLaunchParams launch{};
        launch.commandQueue = &_queue;
        // VkFFT's direction is -1 for forward and 1 for inverse.
        requireSuccess(VkFFTAppend(&_application, inverse ? 1 : -1, &launch), "VkFFTAppend");
        clFinish(_queue);
    }
    Field result(bool) override { return read(_buffer); }

private:
    cl_device_id _id = _device.id();
    cl_context _context = _device.context();
    cl_command_queue _queue = _device.queue();
    // A plain handle; `_field` in the base keeps the buffer alive.
    cl_mem _buffer = _field.get();
    uint64_t _bytes = bytes();
    VkFFTApplication _application{};
};

class FFTW : public Transform {
public:
    explicit FFTW(const Problem& problem) : _field(problem.input.size()), _spectrum(_field) {
        // FFTW expects the slowest-varying dimension first, so the height precedes the width.
        const int lengths[] = {problem.height, problem.width};
        const int plane = problem.width * problem.height;
        const auto plan = [&](Field& in, Field& out, int sign) {
            // Two transforms per plan, with neighbouring elements 1 apart and the planes `plane`
            // apart. The plan remembers both arrays' addresses, so neither vector may be
            // reallocated afterwards.
            return fftwf_plan_many_dft(2, lengths, 2, reinterpret_cast<fftwf_complex*>(in.data()), nullptr, 1, plane,
                                       reinterpret_cast<fftwf_complex*>(out.data()), nullptr, 1, plane, sign,
                                       FFTW_MEASURE);
        };
        _forward = plan(_field, _spectrum, FFTW_FORWARD);
        _inverse = plan(_spectrum, _field, FFTW_BACKWARD);
        // Planning with FFTW_MEASURE overwrites the arrays, so the input can only be copied in
        // once both plans exist.
        std::ranges::copy(problem.input, _field.begin());
    }
    ~FFTW() override {
        fftwf_destroy_plan(_forward);
        fftwf_destroy_plan(_inverse);
    }
    void run(bool inverse) override { fftwf_execute(inverse ? _inverse : _forward); }
    /// FFTW leaves the inverse unscaled, and its time does not include the scaling.
    Field result(bool inverse) override {
        if (!inverse) return _spectrum;
        Field scaled = _field;
        // Forward and inverse together multiply by the size of one plane, half the field: 3538944
        // for 2304 x 1536.
        for (auto& value : scaled) value /= static_cast<float>(scaled.size() / 2);
        return scaled;
    }

private:
    Field _field, _spectrum;
    fftwf_plan _forward, _inverse;
};

Problem makeProblem(int width, int height) {
    const size_t plane = static_cast<size_t>(width) * height;
    Problem problem{width, height, Field(2 * plane), {}};
    // Default-seeded, so each run of the program gets the same numbers for a given size.
    std::mt19937 generator;
    std::uniform_real_distribution<float> value(-1, 1);
    for (auto& element : problem.input) element = {value(generator), value(generator)};

    problem.spectrum.assign(problem.input.begin(), problem.input.end());
    // Transforms each plane in place. FFTW_ESTIMATE leaves the arrays alone while planning, so the
    // data may already be there.
    for (size_t start : {size_t{0}, plane}) {
        auto* data = reinterpret_cast<fftw_complex*>(&problem.spectrum[start]);
        const fftw_plan plan = fftw_plan_dft_2d(height, width, data, data, FFTW_FORWARD, FFTW_ESTIMATE);
        fftw_execute(plan);
        fftw_destroy_plan(plan);
    }
    return problem;
}

// The root of the summed squared differences over the summed squares of `expected`: 3, 5 against
// 3, 4 gives sqrt(1 / 25) = 0.2. `expected` needs at least as many elements as `actual` and must
// not be all zero.
double relativeError(const Field& actual, const auto& expected) {
    double error = 0, total = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        const std::complex<double> wanted = expected[i];
        error += std::norm(std::complex<double>(actual[i]) - wanted);
        total += std::norm(wanted);
    }
    return std::sqrt(error / total);
}

/// A library set up for the problem, with the errors of its first transforms; null when it failed to start.
struct Entrant {
    const char* name;
    std::unique_ptr<Transform> library;
    double spectrumError = INFINITY, roundTripError = INFINITY;
};

// `problem` serves the error figures and `arguments` go to the library's constructor. An exception
// from the set-up or from either first transform is printed and yields a null library, so one
// failure does not stop the others.
template <class Library>
Entrant enter(const char* name, const Problem& problem, const auto&... arguments) try {
    Entrant entrant{name, std::make_unique<Library>(arguments...)};
    entrant.library->run(false);
    entrant.spectrumError = relativeError(entrant.library->result(false), problem.spectrum);
    // Starts from the spectrum that the forward run left, so the round trip's error contains that
    // of both directions.
    entrant.library->run(true);
    entrant.roundTripError = relativeError(entrant.library->result(true), problem.input);
    return entrant;
} catch (const std::exception& error) {
    std::printf("  %-14s failed: %s\n", name, error.what());
    return {name, nullptr};
}

void compare(const host::OpenCLDevice& device, int width, int height) {
    std::printf("%d x %d\n", width, height);
    const Problem problem = makeProblem(width, height);
    std::vector<Entrant> entrants;
    entrants.push_back(enter<Ours>("Vireloom", problem, device, problem));
    entrants.push_back(enter<ClFFT>("clFFT", problem, device, problem));
    entrants.push_back(enter<VkFFT>("VkFFT", problem, device, problem, false));
    entrants.push_back(enter<VkFFT>("VkFFT, tables", problem, device, problem, true));
    entrants.push_back(enter<FFTW>("FFTW", problem, problem));
    // Has to come before the works are made: they dereference the library, and the loop below
    // pairs runs[i] with entrants[i].
    std::erase_if(entrants, [](const Entrant& entrant) { return !entrant.library; });

    // A forward and an inverse transform each, in turns.
    std::vector<std::function<void()>> works;
    for (const Entrant& entrant : entrants) {
        // Captures the library itself, which `entrants` owns, so that vector has to outlive the
        // works.
        works.push_back([&library = *entrant.library] {
            library.run(false);
            library.run(true);
        });
    }
    const std::vector<bench::Runs> runs = bench::interleaved(works);
    std::map<std::string, double> best;
    for (size_t i = 0; i < entrants.size(); ++i) {
        const Entrant& entrant = entrants[i];
        std::printf("  %-14s %9.1f ms  spread %3.0f%%   spectrum error %.2e   round trip error %.2e\n", entrant.name,
                    runs[i].best(), 100 * runs[i].spread(), entrant.spectrumError, entrant.roundTripError);
        // A spectrum off by 1e-3 or more, or one that is NaN, counts as infinitely slow, so a
        // wrong result cannot win the comparison. The row above still shows its measured time.
        best[entrant.name] = entrant.spectrumError < 1e-3 ? runs[i].best() : INFINITY;
    }
    const double peer = std::min({best["clFFT"], best["VkFFT"], best["VkFFT, tables"]});
    std::printf("  ours / fastest OpenCL peer %.2f   ours / FFTW %.2f\n", best["Vireloom"] / peer,
                best["Vireloom"] / best["FFTW"]);
}

}  // namespace

int main(int argc, char** argv) {
    // Line buffering shows each row as it is printed, even when the output goes to a pipe or a
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Threads have to be set up before any single-precision plan is made, and the count applies to
    // plans made after it. The double-precision reference uses FFTW's separate fftw_ interface,
    // which these calls do not touch.
    fftwf_init_threads();
    fftwf_plan_with_nthreads(static_cast<int>(std::thread::hardware_concurrency()));
    const host::OpenCLDevice device;
    bench::printMachine();
    if (argc == 3) {
        compare(device, std::stoi(argv[1]), std::stoi(argv[2]));
    } else {
        compare(device, 2304, 1536);
        compare(device, 4608, 3072);
    }
}

/*
 * Checks the FFT engines against a transform computed straight from its definition, then the
 * render graph's convolution that is built on them. Three ways of the OpenCL engine and the Metal
 * engine go through the same typed tests by way of one transform() signature. A pixel carries two
 * complex numbers, red with green and blue with alpha. For the convolution, five nodes are cut out
 * of a real graph and the point-spread function is replaced by impulses, so that the right answer
 * is the source itself or a shifted copy of it.
 */
#include <complex>
#include <numbers>

#include "engine/FFTMetalKernel.h"
#include "engine/FFTOpenCLKernel.h"
#include "engine/Sizes.h"
#include "tests/engine/EngineSupport.h"
#include "tests/support/OpenCLSpy.h"

namespace vl::test {
namespace {

/// The transform by its definition, along x or along y, in double precision.
Frame directDFT(const Frame& field, bool alongX) {
    const int n = alongX ? field.width : field.height;
    std::vector<std::complex<double>> roots(n);
    for (int k = 0; k < n; ++k) roots[k] = std::polar(1.0, -2 * std::numbers::pi * k / n);
    return makeFrame(field.width, field.height, [&](int x, int y) {
        std::complex<double> rg, ba;
        // `phase` is i times the output index modulo n, built up by addition so that it stays a
        // valid index into `roots`. For n = 6 and index 4 it runs 0, 4, 2, 0, 4, 2.
        for (int i = 0, phase = 0; i < n; ++i, phase = (phase + (alongX ? x : y)) % n) {
            const Pixel& p = alongX ? field.at(i, y) : field.at(x, i);
            // The sums are not divided by n, so in a round trip the inverse has to bring in the
            // whole factor of 1 / (width × height).
            rg += std::complex<double>(p[0], p[1]) * roots[phase];
            ba += std::complex<double>(p[2], p[3]) * roots[phase];
        }
        return Pixel{float(rg.real()), float(rg.imag()), float(ba.real()), float(ba.imag())};
    });
}

// The two-dimensional transform separates into one along the rows and one along the columns. The
// result is rounded to float between them.
Frame directDFT(const Frame& field) { return directDFT(directDFT(field, true), false); }

float aspectOf(const Frame& frame) { return float(frame.width) / frame.height; }

/// The engines, behind one way of calling them. The OpenCL engine shares out its rows in each of its ways.
template <FFTRowWork work>
struct OpenCLEngine {
    /// Transforms `in` into a frame shaped like `out`. The one that is not the spectrum is the image.
    Frame transform(const Frame& in, Frame out, bool inverse, bool normalize, float aspect) {
        // Forward goes from image to field, inverse from field to image. Only the field needs a
        // size that the FFT can handle; the image may be smaller.
        const Frame &image = inverse ? out : in, &field = inverse ? in : out;
        const cl::Memory from = device().upload(in), to = device().upload(out);
        // Runs before each transform, so a test that goes through many sizes also initialises the
        // same engine again for each of them.
        EXPECT_TRUE(engine.Initialize(device().context(), device().id(), field.width, field.height));
        EXPECT_TRUE(engine.Execute(device().queue(), from.get(), to.get(), image.width, image.height, inverse,
                                   normalize, aspect));
        EXPECT_TRUE(device().download(from.get(), in.width, in.height) == in) << "the input was written to";
        return device().download(to.get(), out.width, out.height);
    }
    // The buffers are null, so the refusal has to come before either is used.
    bool executeUninitialised() { return engine.Execute(device().queue(), nullptr, nullptr, 4, 4, false, false, 1); }
    static constexpr const char* kUninitialised = "FFTOpenCLKernel: not initialized\n";

    FFTOpenCLKernel engine{work};
};

// Execute only encodes here, so transform() itself ends the encoding, commits and waits.
struct MetalEngine {
    Frame transform(const Frame& in, Frame out, bool inverse, bool normalize, float aspect) {
        const Frame &image = inverse ? out : in, &field = inverse ? in : out;
        const host::MetalDevice& gpu = metalDevice();
        const mtl::Buffer from = gpu.upload(in), to = gpu.upload(out);
        EXPECT_TRUE(engine.Initialize(gpu.device(), gpu.queue(), image.width, image.height, field.width, field.height));
        mtl::CommandBuffer commands = gpu.queue().commandBuffer();
        mtl::ComputeCommandEncoder encoder = commands.computeCommandEncoder();
        EXPECT_TRUE(engine.Execute(encoder, from, to, image.width, image.height, inverse, normalize, aspect));
        encoder.endEncoding();
        commands.commit();
        // Without the wait, the status and the download could be read before the GPU is done.
        commands.waitUntilCompleted();
        EXPECT_EQ(commands.status(), mtl::CommandBufferStatus::Completed) << commands.errorDescription();
        EXPECT_TRUE(gpu.download(from, in.width, in.height) == in) << "the input was written to";
        return gpu.download(to, out.width, out.height);
    }
    bool executeUninitialised() {
        mtl::ComputeCommandEncoder none;
        return engine.Execute(none, {}, {}, 4, 4, false, false, 1);
    }
    static constexpr const char* kUninitialised = "FFT kernel not initialized\n";

    FFTMetalKernel engine;
};

// GoogleTest makes a new fixture, and so a new engine, for each test. An aspect of 0 stands for
// the image's own, which leaves no bars.
template <class Engine>
struct FFTEngine : testing::Test {
    Frame transform(const Frame& in, Frame out, bool inverse, bool normalize = false, float aspect = 0) {
        const float framing = aspect ? aspect : aspectOf(inverse ? out : in);
        return engine.transform(in, std::move(out), inverse, normalize, framing);
    }

    Engine engine;
};

using OpenCLStrips = OpenCLEngine<FFTRowWork::StripPerWorkItem>;
using OpenCLStripsReadReversed = OpenCLEngine<FFTRowWork::StripPerWorkItemReadReversed>;
using OpenCLGroups = OpenCLEngine<FFTRowWork::GroupPerRow>;

struct EngineNames {
    template <class Engine>
    static std::string GetName(int) {
        if (std::is_same_v<Engine, OpenCLStrips>) return "OpenCLStrips";
        if (std::is_same_v<Engine, OpenCLStripsReadReversed>) return "OpenCLStripsReadReversed";
        return std::is_same_v<Engine, OpenCLGroups> ? "OpenCLGroups" : "Metal";
    }
};
using Engines = testing::Types<OpenCLStrips, OpenCLStripsReadReversed, OpenCLGroups, MetalEngine>;
TYPED_TEST_SUITE(FFTEngine, Engines, EngineNames);

TYPED_TEST(FFTEngine, EveryPaddedLengthUpTo8KMatchesTheDirectTransformAndComesBack) {
    std::set<int> lengths;
    // Many sides share a padded length, and the set keeps one of each. A length may exceed the
    // largest side: 9216 is among them.
    for (int side = 0; side <= 8192; ++side) lengths.insert(nextFFTSize(side));
    ASSERT_THAT(lengths, testing::IsSupersetOf({1, 96, 144, 288, 2304, 4608, 9216}));

    // Two rows are enough to test a length along x and keep the direct transform affordable. The
    // first two shapes cover longer columns.
    std::vector<std::pair<int, int>> shapes{{96, 144}, {3, 1536}};
    for (int length : lengths) shapes.emplace_back(length, 2);
    for (const auto& [width, height] : shapes) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const Frame field = noiseFrame(width, height, -1, 1);
        const Frame spectrum = this->transform(field, field, false);
        // The elements of a spectrum of noise grow with the root of their number, and so do their errors.
        EXPECT_TRUE(framesNear(spectrum, directDFT(field), 6e-7 * std::sqrt(width * height)));
        // Starts from the engine's own spectrum, so the errors of both directions have to fit in
        // the tolerance.
        EXPECT_TRUE(framesNear(this->transform(spectrum, field, true), field, 1e-6));
    }
}

TYPED_TEST(FFTEngine, AnImageIsCentredMirroredOutwardAndStrippedOfItsBars) {
    const Frame image = noiseFrame(5, 4);
    const auto fieldOf = [&](std::array<int, 6> rows) {
        // Centring 5 columns in 12 leaves 3 on the left and 4 on the right. The mirror does not
        // repeat the edge column: 3, 2, 1, then 0 to 4, then 3, 2, 1, 0.
        const int columns[] = {3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0};
        return makeFrame(12, 6, [&](int x, int y) { return image.at(columns[x], rows[y]); });
    };
    EXPECT_TRUE(framesNear(this->transform(image, Frame(12, 6), false), directDFT(fieldOf({1, 0, 1, 2, 3, 2})), 1e-5));

    // At 2.5 : 1, rows 1 and 2 are the picture.
    const Frame letterboxed = this->transform(image, Frame(12, 6), false, false, 2.5f);
    // These are the rows 1, 0, 1, 2, 3, 2 from above, held within the picture: 0 becomes 1 and 3
    // becomes 2.
    EXPECT_TRUE(framesNear(letterboxed, directDFT(fieldOf({1, 1, 1, 2, 2, 2})), 1e-5));
    const Frame picture = makeFrame(5, 4, [&](int x, int y) { return y == 1 || y == 2 ? image.at(x, y) : Pixel{}; });
    // The destination is uploaded holding `image`, so the bars match only if the inverse writes
    // zeros there, alpha included.
    EXPECT_TRUE(framesNear(this->transform(letterboxed, image, true, false, 2.5f), picture, 1e-6));
}

TYPED_TEST(FFTEngine, NormalisingScalesEachPositiveChannelToASumOfOne) {
    Frame spread = noiseFrame(384, 192);  // More pixels than the reduction has threads.
    for (Pixel& p : spread.pixels) p = {p[0], 50 * p[1], 0, -0.5f};
    const Pixel sums = this->transform(spread, spread, false, true).at(0, 0);
    // Element (0, 0) of a spectrum is the sum over all pixels. Red and green come to 1 despite
    // their different scales, while the zero sum and the negative one, -0.5 × 73728 = -36864, stay
    // as they were.
    EXPECT_THAT(sums, testing::Pointwise(testing::FloatNear(1e-5f), Pixel{1, 1, 0, -0.5f * 384 * 192}));
}

TYPED_TEST(FFTEngine, RefusesToRunBeforeItIsInitialised) {
    const CapturedLog log;
    EXPECT_FALSE(this->engine.executeUninitialised());
    // The whole text is compared, so a second message would fail too.
    EXPECT_EQ(log.text, TypeParam::kUninitialised);
}

// Stands in for the diffusion tool's point-spread function: in each channel, an impulse of 3 at a chosen position.
constexpr const char* kImpulseProgram = R"(
__kernel void impulseKernel(__global const float4* in, __global float4* out, int width, int height,
                            __global const int4* at, __global const int2* color_space, float time) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x < width) out[y * width + x] = select((float4)(0), (float4)(3), at[0] == x && at[1] == y);
})";

// The buffer indices have to agree with those that the Metal runner binds. The bounds check keeps
// threads outside the frame from writing.
constexpr const char* kImpulseMetalProgram = R"(#include <metal_stdlib>
using namespace metal;
kernel void impulseKernel(device float4* out [[buffer(8)]], constant int& width [[buffer(11)]],
                          constant int& height [[buffer(12)]], constant int4* at [[buffer(13)]],
                          uint2 id [[thread_position_in_grid]]) {
    const int x = id.x, y = id.y;
    if (x < width && y < height) out[y * width + x] = select(float4(0.0f), float4(3.0f), at[0] == x && at[1] == y);
})";

// The kernels read this as two int4, x before y, so the order and the element type matter. Channel
// c has its impulse at (x[c], y[c]); `{}` puts all four at the origin.
struct Impulses {
    std::array<int, 4> x, y;
};

/// The render graph's own convolution, nodes 15 to 19, with impulses for the point-spread function. The nodes point
/// into the graph.
struct Convolution {
    Convolution(Gpu gpu, const Impulses& impulses, bool multiply, float aspect)
        : graph(paramsFor(multiply, aspect), false, gpu == Gpu::Metal ? metalMultiply : openCLMultiply),
          nodes(graph.nodes().begin() + 15, graph.nodes().begin() + 20) {
        // Takes the place of graph node 16 and keeps its output buffer, where the later nodes look
        // for it. The node points to `impulses`, which must live until the run is over.
        nodes[1] = node("impulseKernel", gpu == Gpu::Metal ? kImpulseMetalProgram : kImpulseProgram, impulses, {0},
                        nodes[1].output);
        nodes.push_back(copyNode(nodes.back().output, kOutputImage, gpu));
    }

    static GraphParams paramsFor(bool multiply, float aspect) {
        GraphParams params{};
        params.diffusion.enable = true;
        params.diffusionMultiply.enable = multiply;
        params.fft.active_aspect_ratio = aspect;
        return params;
    }
    // Only the blend of the two spectra gets its real program.
    static const char* openCLMultiply(const std::string& stem) {
        return stem == "FFTBlend" ? findOpenCLProgram(stem) : "";
    }
    static const char* metalMultiply(const std::string& stem) {
        return stem == "FFTBlend" ? findMetalProgram(stem) : "";
    }

    // Declared before `nodes`, since members are initialised in this order and the nodes are
    // copied out of the graph.
    const RenderGraph graph;
    std::vector<KernelNode> nodes;
};

Frame convolved(Gpu gpu, const Frame& source, const Impulses& impulses, bool multiply = true, float aspect = 0) {
    return runNodes(gpu, Convolution(gpu, impulses, multiply, aspect ? aspect : aspectOf(source)).nodes, source);
}

Frame convolvedOn(const host::OpenCLDevice& on, const Frame& source) {
    return runNodes(Convolution(Gpu::OpenCL, {}, true, aspectOf(source)).nodes, source, on);
}

TEST(Convolution, AnImpulseAtTheOriginIsTheIdentityAtAnySize) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        for (const auto& [width, height] : {std::pair{64, 36}, {37, 91}, {1, 1}, {1, 10}}) {
            const Frame source = noiseFrame(width, height);
            // The impulse has a height of 3, yet the source must come back unscaled, so this also
            // covers the normalising of the point-spread function.
            EXPECT_TRUE(framesNear(convolved(gpu, source, {}), source, 2e-6)) << width << " x " << height;
        }
    }
}

TEST(Convolution, AShiftedImpulseShiftsItsOwnChannel) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        // The field is 72 × 48, so 70 is two columns to the left and 47 one row down. Mirrored pixels come in at the
        // edges.
        const Frame source = noiseFrame(64, 36);
        const Impulses impulses{{3, 0, 70, 1}, {0, 2, 47, 1}};
        const int dx[] = {3, 0, -2, 1}, dy[] = {0, 2, -1, 1};
        // Reflects about 0 and about `last` without repeating the edge: with last = 63, -2 gives 2
        // and 65 gives 61.
        const auto mirrored = [](int i, int last) { return last - std::abs(last - std::abs(i)); };
        const Frame expected = makeFrame(64, 36, [&](int x, int y) {
            Pixel pixel;
            for (int c = 0; c < 4; ++c) pixel[c] = source.at(mirrored(x - dx[c], 63), mirrored(y - dy[c], 35))[c];
            return pixel;
        });
        EXPECT_TRUE(framesNear(convolved(gpu, source, impulses), expected, 2e-6));
        EXPECT_TRUE(framesNear(convolved(gpu, source, impulses, false), source, 2e-6)) << "with the multiply disabled";
    }
}

TEST(Convolution, BarsComeBackBlack) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        const Frame source = noiseFrame(64, 36);
        // At 1 : 1 the picture is 36 columns wide, and (64 - 36) / 2 = 14 on either side are bars.
        const Frame expected =
            makeFrame(64, 36, [&](int x, int y) { return x >= 14 && x < 50 ? source.at(x, y) : Pixel{}; });
        EXPECT_TRUE(framesNear(convolved(gpu, source, {}, true, 1), expected, 2e-6));
    }
}

TEST(Convolution, NonFinitePixelsEnterAsZeroAndStayInTheirOwnPlace) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        // One NaN in the spectrum would be NaN everywhere. The convolution itself takes such a value as 0.
        const Frame source = noiseFrame(64, 36);
        Frame spoiled = source;
        spoiled.at(5, 7) = {NAN, 0.5f, 0.5f, 1};
        spoiled.at(40, 20) = {INFINITY, -INFINITY, NAN, 0.5f};
        Frame expected = source;
        // Just the bad channels turn to 0. Green keeps its 0.5 although it shares a complex number
        // with the NaN in red.
        expected.at(5, 7) = {0, 0.5f, 0.5f, 1};
        expected.at(40, 20) = {0, 0, 0, 0.5f};
        EXPECT_TRUE(framesNear(convolved(gpu, spoiled, {}), expected, 2e-6));
    }
}

TEST(Convolution, EnginesKeepTheirBuffersForOneSizeAndTheirProgramForAll) {
    const host::OpenCLDevice own;
    const Frame small = noiseFrame(20, 10), large = noiseFrame(64, 36);
    // Fills the engines of this new context before the spy exists, so that the counts below leave
    // out the first-time work.
    convolvedOn(own, small);

    OpenCLSpy spy;
    convolvedOn(own, small);
    // Read before the larger frame runs, as another size may need new buffers.
    EXPECT_EQ(spy.calls["clCreateBuffer"], 2) << "only the test's own input and output";
    EXPECT_TRUE(framesNear(convolvedOn(own, large), large, 2e-6));
    // Covers both runs since the spy began, the one at the new size included.
    EXPECT_EQ(spy.calls["clBuildProgram"], 0);
}

}  // namespace
}  // namespace vl::test

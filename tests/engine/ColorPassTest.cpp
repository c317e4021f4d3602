// The colour-space passes and the gamut compressor, run as the runners dispatch them, against double precision. A
// processor works these passes eight pixels to a thread, so the rows are five such groups and a remainder.
#include <cmath>

#include "tests/engine/EngineSupport.h"
#include "tests/support/ColorReference.h"
#include "tests/support/OpenCLSpy.h"

namespace vl::test {
namespace {

using namespace reference;

constexpr int kWidth = 45;

Vec rgbOf(const Pixel& p) { return {p[0], p[1], p[2]}; }

/// Codes from a little below each curve's black to its top, and linear values of both signs over 27 stops.
float codeAt(int x) { return -0.3503f + x * (1.35f / (kWidth - 1)); }
float linearAt(int x) { return (x % 4 == 1 ? -1.0f : 1.0f) * std::exp2(x * (27.0f / (kWidth - 1)) - 19); }

/// Each channel runs through the values in its own order; the alpha must not survive.
Frame rampFrame(float (*valueAt)(int), int rows) {
    return makeFrame(kWidth, rows, [&](int x, int) {
        return Pixel{valueAt(x), valueAt(kWidth - 1 - x), valueAt(x * 7 % kWidth), 0.5f};
    });
}

struct Conversion {
    color_space_t source, dest;
    bool adapt = false;
};

Vec convertInDouble(Vec rgb, const Conversion& c) {
    if (c.source.primaries == c.dest.primaries && c.source.transfer_function == c.dest.transfer_function) return rgb;
    for (double& v : rgb) v = curves()[c.source.transfer_function].decode(v);
    if (c.source.primaries != c.dest.primaries) {
        const Gamut &from = gamuts()[c.source.primaries], &to = gamuts()[c.dest.primaries];
        rgb = c.adapt ? convert(rgb, from, to) : solve(to.toXYZ, times(from.toXYZ, rgb));
    }
    for (double& v : rgb) v = curves()[c.dest.transfer_function].encode(v);
    return rgb;
}

/// On Metal; on OpenCL as our runner dispatches it, a thread for every eight pixels of a row; and on OpenCL with a
/// thread per pixel, as a runner that cannot read the kernel's hint makes.
enum class Way { Metal, OpenCL, OpenCLThreadPerPixel };
constexpr Way kWays[] = {Way::Metal, Way::OpenCL, Way::OpenCLThreadPerPixel};

const char* nameOf(Way way) {
    return way == Way::Metal ? "Metal" : way == Way::OpenCL ? "OpenCL" : "OpenCL, a thread per pixel";
}

template <class Params>
Frame runPass(Way way, const char* kernel, const char* stem, const Params& params, const Frame& source) {
    OpenCLSpy spy;
    if (way == Way::OpenCLThreadPerPixel) spy.failing = {"clGetKernelInfo attributes"};
    const Gpu gpu = way == Way::Metal ? Gpu::Metal : Gpu::OpenCL;
    return runNodes(gpu, {node(kernel, programsOf(gpu)(stem), params, {0}, kOutputImage)}, source);
}

/// Within tolerance of the larger of |expected| and `floor`; a NaN never is.
testing::AssertionResult pixelsNear(const Frame& actual, const Frame& expected, double tolerance, double floor) {
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                const double got = actual.at(x, y)[c], want = expected.at(x, y)[c];
                if (!(std::abs(got - want) <= tolerance * std::max(std::abs(want), floor))) {
                    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") channel " << c << ": "
                                                       << got << " where " << want << " was due";
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(ColorPasses, DecodeEncodeAndConvertEveryEncodingAsPublished) {
    // Every transfer function in and out of linear light in primaries of its own, then converted at once into other
    // primaries and another function, with and without adaptation, and one conversion that is off.
    struct Row {
        Conversion conversion;
        bool enable = true;
    };
    std::vector<Row> rows;
    for (int tf = TF_LINEAR; tf <= TF_ST2084; ++tf) {
        const auto primaries = static_cast<primaries_e>(tf % (PRIMARIES_XYZ_D65 + 1));
        const auto function = static_cast<transfer_function_e>(tf);
        const auto other = static_cast<primaries_e>((tf + 4) % (PRIMARIES_XYZ_D65 + 1));
        rows.push_back({{{primaries, function}, {primaries, TF_LINEAR}}});
        rows.push_back({{{primaries, TF_LINEAR}, {primaries, function}}});
        rows.push_back({{{primaries, function}, {other, static_cast<transfer_function_e>((tf + 3) % 8)}, tf % 2 == 1}});
    }
    rows.push_back({{{PRIMARIES_AP0, TF_LOGC3}, {PRIMARIES_REC709, TF_LINEAR}}, false});

    for (const Way way : kWays) {
        for (const char* kernel : {"colorSpaceTransformInputKernel", "colorSpaceTransformOutputKernel"}) {
            for (const Row& row : rows) {
                const Conversion& c = row.conversion;
                const bool decodes = c.source.transfer_function != TF_LINEAR;
                const Frame source = rampFrame(decodes ? codeAt : linearAt, 2);
                const Frame expected = makeFrame(kWidth, 2, [&](int x, int y) {
                    const Pixel& in = source.at(x, y);
                    const Vec rgb = row.enable ? convertInDouble(rgbOf(in), c) : rgbOf(in);
                    return Pixel{float(rgb[0]), float(rgb[1]), float(rgb[2]), 1.0f};
                });
                const cst_params_t params{c.source, c.dest, c.adapt, row.enable};
                const Frame result = runPass(way, kernel, "ColorSpaceTransform", params, source);

                // PQ raises to the 79th power, and its rounding errors with it.
                const bool pq = c.source.transfer_function == TF_ST2084 || c.dest.transfer_function == TF_ST2084;
                const double tolerance = pq ? 2e-4 : c.source.primaries != c.dest.primaries ? 1e-5 : 3e-6;
                EXPECT_TRUE(pixelsNear(result, expected, tolerance, decodes ? 1e-3 : 1))
                    << nameOf(way) << " " << kernel << " from " << curves()[c.source.transfer_function].name << " in "
                    << gamuts()[c.source.primaries].name << " to " << curves()[c.dest.transfer_function].name << " in "
                    << gamuts()[c.dest.primaries].name << (row.enable ? "" : ", off");
            }
        }
    }
}

TEST(ColorPasses, TheGamutCompressorBendsTheChannelsFarthestFromTheNormAndKeepsAlpha) {
    // Saturated colours, negative channels, neutrals, black and huge values; each row has its own alpha.
    const Frame source = makeFrame(kWidth, 3, [](int x, int y) {
        const float a = codeAt(x) * 4, b = codeAt(kWidth - 1 - x) * 3, scale = y == 2 ? 1e20f : 1.0f;
        return x % 11 == 0   ? Pixel{a, a, a, 0.25f * y}
               : x % 13 == 0 ? Pixel{0, 0, 0, 0.5f}
                             : Pixel{a * scale, b * scale, 0.2f, 0.25f * y};
    });
    gc_params_t params{0.15f, 0.2f, 0.15f, 1.5f, 1.75f, 2.0f, true};
    for (const Way way : kWays) {
        for (const bool enable : {true, false}) {
            params.enable = enable;
            const Frame expected = makeFrame(kWidth, 3, [&](int x, int y) {
                const Pixel& in = source.at(x, y);
                const Vec rgb = enable ? compressGamut(rgbOf(in)) : rgbOf(in);
                return Pixel{float(rgb[0]), float(rgb[1]), float(rgb[2]), in[3]};
            });
            const Frame result = runPass(way, "gamutCompressorKernel", "GamutCompressor", params, source);
            EXPECT_TRUE(pixelsNear(result, expected, 2e-6, 1)) << nameOf(way) << (enable ? "" : ", off");
        }
    }
}

}  // namespace
}  // namespace vl::test

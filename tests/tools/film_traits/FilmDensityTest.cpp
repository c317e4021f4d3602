/*
 * Renders frames through the film density tool and compares them with a model of it in double
 * precision. One Settings value feeds both sides: edits() turns it into parameters for the
 * instance, and Reference takes it together with the gamut of the working primaries, so the two
 * must be kept in step. The model looks up a density and a fall-off by hue, scales the colour,
 * adjusts its saturation and then limits that. Further tests cover an anchor colour worked out by
 * hand, inputs that must come back unchanged, a NaN pixel, the drawn charts and the slider ranges.
 */
#include <cmath>
#include <numbers>

#include "kernels/common/param_structs.h"
#include "tests/support/ColorReference.h"
#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

using namespace reference;
using std::numbers::pi;
using Six = std::array<double, 6>;  // red, yellow, green, cyan, blue, magenta

// The names follow the order of Six, because edits() pairs kColours[i] with density[i] and
// falloff[i] to build names such as fd_red_density.
const char* const kColours[] = {"red", "yellow", "green", "cyan", "blue", "magenta"};

struct Settings {
    // Requested values, which may exceed what the tool grants: Reference does the limiting, so
    // that edits() can send amounts out of range on purpose.
    double global = 0, globalFalloff = 0;
    Six density{}, falloff{0.5, 0.3, 0, 0, 0, 0};
    double cap = 1, boost = 1;
    bool uniform = false;

    host::Instance::Edits edits() const {
        host::Instance::Edits edits{{"fd_global_density", global},
                                    {"fd_global_smoothness", globalFalloff},
                                    {"fd_saturation_cap", cap},
                                    {"fd_saturation_boost", boost},
                                    {"fd_hue_positions", uniform ? "UNIFORM_RGBCMY" : "COLORCHECKER_RGBCMY"}};
        for (int i = 0; i < 6; ++i) {
            edits.emplace_back(std::string("fd_") + kColours[i] + "_density", density[i]);
            edits.emplace_back(std::string("fd_") + kColours[i] + "_smoothness", falloff[i]);
        }
        return edits;
    }
};

/// The spherical hues of the chart's third row (blue, green, red, yellow, magenta, cyan from the left), in our order.
Six anchorsIn(const Gamut& gamut, bool uniform) {
    // Uniform anchors lie 60 degrees apart whatever the gamut, so only the chart's anchors depend
    // on the primaries.
    if (uniform) return {0, pi / 3, 2 * pi / 3, pi, 4 * pi / 3, 5 * pi / 3};
    const Vec third[] = {{28.37, 15.42, -49.80}, {54.38, -39.72, 32.27}, {42.43, 51.05, 28.62},
                         {81.80, 2.67, 80.41},   {50.63, 51.28, -14.12}, {49.57, -29.71, -28.32}};
    // The Lab values are taken to XYZ and on to the gamut with the same white, kA, and only the
    // hue of the result is kept.
    const auto hue = [&](int column) { return spherical(toGamut(labToXYZ(third[column], kA), kA, gamut))[0]; };
    // Puts the chart's columns into the order of Six: red is column 2, yellow 3, green 1, cyan 5,
    // blue 0 and magenta 4.
    return {hue(2), hue(3), hue(1), hue(5), hue(0), hue(4)};
}

// The inner fmod keeps the sign of its argument, so a turn is added and the remainder taken again:
// -1 becomes 5.28, while 1 goes to 7.28 and back to 1. The result lies in a single turn from 0.
double wrapped(double angle) { return std::fmod(std::fmod(angle, 2 * pi) + 2 * pi, 2 * pi); }

/// The tool in double precision, in linear light of a gamut.
struct Reference {
    // Limits each hue's amount by what the global value leaves over, so the global members must be
    // set before the loop. The sum of global and hue density stays within -1.5 to 1.5: with a
    // global of 0.5, a request of 1.5 becomes 1.0, and with a global of -1.5, a request of 3 is
    // granted in full.
    Reference(const Settings& s, const Gamut& gamut) : s(s), anchors(anchorsIn(gamut, s.uniform)) {
        global = std::clamp(s.global, -1.5, 1.5);
        globalFalloff = std::clamp(s.globalFalloff, 0.0, 1.0);
        for (int i = 0; i < 6; ++i) {
            density[i] = std::clamp(s.density[i], -1.5 - global, 1.5 - global);
            // The same scheme keeps the summed fall-off at the anchors within 0 to 1: with a
            // global of 0.2, a request of -0.5 becomes -0.2 and one of 0.9 becomes 0.8.
            falloff[i] = std::clamp(s.falloff[i], -globalFalloff, 1 - globalFalloff);
        }
    }

    /// (density, fall-off) at a hue: Hermite segments between the anchors, with slopes that average the neighbouring
    /// secants weighted by the inverse of their lengths.
    std::pair<double, double> curveAt(double hue) const {
        // Knots 1 to 6 are the anchors from red to magenta, measured from red. Knot 0 is magenta a
        // turn earlier, and knots 7 and 8 are red and yellow a turn later. A segment runs from
        // knot 1 at the earliest to knot 7 at the latest, and the slopes at its ends need one more
        // neighbour on either side, hence nine.
        std::array<double, 9> angle;
        for (int i = 0; i < 9; ++i) {
            const int anchor = (i + 5) % 6;
            angle[i] = wrapped(anchors[anchor] - anchors[0]) + (i == 0 ? -2 * pi : i >= 7 ? 2 * pi : 0);
        }
        const double h = wrapped(hue - anchors[0]);
        // The search ends at 6 even if no interval matched, which is the segment from magenta back
        // to red, so left + 2 never passes the last knot.
        int left = 1;
        while (left < 6 && !(angle[left] <= h && h <= angle[left + 1])) ++left;
        const auto spline = [&](const Six& values, double base) {
            const auto value = [&](int i) { return values[(i + 5) % 6]; };
            // Each secant counts by the inverse of its length in the plane of angle and value, so
            // the nearer neighbour steers the slope. Two secants of equal length give their plain
            // average, which is 0 at a symmetric peak.
            const auto slope = [&](int at) {
                double weighted = 0, weights = 0;
                for (int other : {at - 1, at + 1}) {
                    const double run = angle[other] - angle[at], rise = value(other) - value(at);
                    weighted += rise / run / std::hypot(run, rise);
                    weights += 1 / std::hypot(run, rise);
                }
                return weighted / weights;
            };
            const double width = angle[left + 1] - angle[left], t = (h - angle[left]) / width;
            // The spline runs over the hue amounts alone and the global value is added at the end.
            // At t = 0 only value(left) remains and at t = 1 only value(left + 1), so an anchor
            // gets exactly its own limited amount.
            return base + (2 * t * t * t - 3 * t * t + 1) * value(left) +
                   (t * t * t - 2 * t * t + t) * width * slope(left) + (-2 * t * t * t + 3 * t * t) * value(left + 1) +
                   (t * t * t - t * t) * width * slope(left + 1);
        };
        return {spline(density, global), spline(falloff, globalFalloff)};
    }

    // Runs from 1 at no saturation towards 1 - c at high saturation; a larger a delays the change.
    // The test for x <= 0 also keeps a negative base out of std::pow.
    static double gainCurve(double x, double a, double b, double c) {
        return x <= 0 ? 1 : 1 - c * std::pow(1 - std::exp(-b * x), a);
    }

    // Applies density d with fall-off k to a colour: first a gain that depends on its saturation,
    // then a saturation factor computed from the scaled colour. The order matters, as the second
    // step reads the result of the first.
    Vec densityAndSaturation(Vec rgb, double d, double k) const {
        // A colour whose channels sum to less than 0 is mirrored to the positive side, treated
        // there and mirrored back at the end.
        const double side = rgb[0] + rgb[1] + rgb[2] < 0 ? -1 : 1;
        for (double& c : rgb) c *= side;
        // The exponent goes from 3 at a fall-off of 0 to 10 at 1. The spline can dip below 0
        // between anchors, so k is clamped before it is squared.
        const double D = 2 * d, a = 3 + 7 * std::pow(std::max(k, 0.0), 2);
        // The curve heads for 2^|D| as saturation grows, and a positive density takes its inverse.
        // At d = 1.5, D is 3 and the gain tends to 1/8; at d = -1.5 it tends to 8. A grey has no
        // saturation and gets a gain of 1.
        double gain = gainCurve(spherical(rgb)[1], a, 2, 1 - std::exp2(std::abs(D)));
        if (D >= 0) gain = 1 / gain;
        for (double& c : rgb) c *= gain;
        Vec polar = spherical(rgb);
        // A boost of 0 skips the step, which would otherwise divide by it. For positive D the tanh
        // is negative, so the factor exceeds 1 and saturation rises; for negative D it falls.
        if (s.boost > 0) polar[1] *= gainCurve(polar[1], a / (2 * s.boost), 2, 0.63 * std::tanh(-0.5 * D * s.boost));
        Vec out = fromSpherical(polar);
        for (double& c : out) c *= side;
        return out;
    }

    // The hue for the lookup comes from the colour as given, before densityAndSaturation mirrors
    // one that lies opposite white.
    Vec operator()(const Vec& rgb) const {
        const auto [d, k] = curveAt(spherical(rgb)[0]);
        const Vec polar = spherical(densityAndSaturation(rgb, d, k));
        return fromSpherical({polar[0], limited(polar[1]), polar[2]});
    }

    // The fourth power makes the cap act strongly: 0.9 gives a limit of 0.656 π and 0.5 gives π /
    // 16. Saturations up to 0.7 of the limit pass unchanged, and π lands on the limit itself.
    double limited(double saturation) const {
        const double limit = pi * std::pow(std::clamp(s.cap, 0.0, 1.0), 4), t = 0.7 * limit, p = 1.5;
        // A limit of π would make the scale below divide by 0, so it returns early.
        if (std::abs(pi - limit) < 1e-6 || saturation <= t) return saturation;
        // With a limit of 0 the scale would be 0 and u infinite, whose product is NaN.
        if (limit <= 1e-8) return 0;
        const double scale = (pi - t) / std::pow(std::pow((limit - t) / (pi - t), -p) - 1, 1 / p);
        const double u = (saturation - t) / scale;
        return t + scale * u / std::pow(1 + std::pow(u, p), 1 / p);
    }

    // The constructor's member initialisers run in this order. density and falloff hold the
    // limited hue amounts without the global part, which curveAt adds.
    Settings s;
    Six anchors;
    double global, globalFalloff;
    Six density, falloff;
};

// Rounding to float happens here, after all the arithmetic in double.
Pixel pixelOf(const Vec& v, float alpha = 1) { return {float(v[0]), float(v[1]), float(v[2]), alpha}; }

Frame expectedOf(const Frame& source, const Reference& tool) {
    Frame expected = source;
    for (Pixel& p : expected.pixels) p = pixelOf(tool({p[0], p[1], p[2]}), p[3]);
    return expected;
}

/// The ramps, with a colour at each anchor hue of the chart in BT.709 and colours opposite white.
Frame colours() {
    // Pixels 1 to 8 are overwritten at fixed places that tests rely on: pixel 1 is the red anchor,
    // and pixel 9 is the first one left free, which the NaN test uses. The anchors stay those of
    // BT.709 even when a test renders in other primaries.
    Frame frame = rampsAndGreys();
    const Six anchors = anchorsIn(gamuts()[PRIMARIES_REC709], false);
    for (int i = 0; i < 6; ++i) frame.pixels[1 + i] = pixelOf(fromSpherical({anchors[i], 0.4, 0.5}));
    // This pixel and the next have channel sums of -0.35 and -0.57, which takes the model through
    // its mirrored branch.
    frame.pixels[7] = {-0.3f, -0.1f, 0.05f, 1};
    frame.pixels[8] = {-0.02f, -0.3f, -0.25f, 1};
    return frame;
}

struct FilmDensity : ToolTest {
    FilmDensity() { runAlone("fd_"); }
};

// Chosen to run into the limits: the red density passes 1.5 with the global part, the red fall-off
// passes 1 and the yellow one drops below 0.
const Settings kStrong{.global = 0.5,
                       .globalFalloff = 0.2,
                       .density = {1.5, -1, 0.7, -0.4, 1.2, -1.5},
                       .falloff = {0.9, -0.5, 0.3, 0, -0.1, 0.6}};

TEST_F(FilmDensity, AddsAndRemovesDensityByHue) {
    // Besides the strong settings, the cases reach both ends of the density range over uniform
    // anchors, a boost of 0, and a tiny boost under a low cap.
    const Settings cases[] = {
        kStrong,
        {.global = -1.5, .density = {0.5, 1, 0, 0, 0, 3}, .cap = 0.9, .boost = 2, .uniform = true},
        {.global = 1, .falloff = {1, 1, 1, 1, 1, 1}, .boost = 0},
        {.global = 0.3, .density = {0, 0, -1.5, 1.5, 0, 0}, .cap = 0.5, .boost = 0.01},
    };
    const Frame source = colours();
    for (const Settings& settings : cases) {
        SCOPED_TRACE(testing::Message() << "global " << settings.global << ", boost " << settings.boost);
        instance.set(settings.edits()).require("settings");
        EXPECT_TRUE(
            framesNear(render(source), expectedOf(source, Reference(settings, gamuts()[PRIMARIES_REC709])), 3e-5));
    }
}

TEST_F(FilmDensity, AtAnAnchorHueTheDensityIsTheGlobalPlusTheColoursLimitedAmount) {
    // Red asks for 1.5 on top of 0.5 and gets 1.0: 1.5 in all, so that the saturation factor and the gain are those
    // of a density of 1.5 with the red fall-off, 0.2 + 0.8, in full.
    instance.set(kStrong.edits()).require("settings");
    const Frame source = colours();
    const Frame out = render(source);
    // The saturation of 0.4 and the length of 0.5 are those colours() gives pixel 1. The exponent
    // is 3 + 7 · 1² and D is twice 1.5.
    const double s = 0.4, a = 10, D = 3;
    // Worked out: (1 - e^-0.8)^10 is about 0.00256, so the gain is 1 / (1 + 7 · 0.00256), about
    // 0.982.
    const double gain = 1 / (1 - (1 - std::exp2(D)) * std::pow(1 - std::exp(-2 * s), a));
    const Vec scaled = fromSpherical({anchorsIn(gamuts()[PRIMARIES_REC709], false)[0], s, 0.5 * gain});
    const Vec polar = spherical(scaled);
    const double saturation =
        polar[1] * (1 - 0.63 * std::tanh(-0.5 * D) * std::pow(1 - std::exp(-2 * polar[1]), a / 2));
    Frame expected(1, 1, pixelOf(fromSpherical({polar[0], saturation, polar[2]})));
    Frame red(1, 1, out.pixels[1]);
    EXPECT_TRUE(framesNear(red, expected, 3e-5));
}

TEST_F(FilmDensity, TheChartsAnchorsMoveWithTheWorkingPrimaries) {
    instance.set({{"cs_primaries", "PRIMARIES_REC2020"}}).require("primaries");
    instance.set(kStrong.edits()).require("settings");
    const Frame source = colours();
    EXPECT_TRUE(framesNear(render(source), expectedOf(source, Reference(kStrong, gamuts()[PRIMARIES_REC2020])), 3e-5));
}

TEST_F(FilmDensity, WithoutDensityOrBlendTheInputComesBackAndGreysNeverChange) {
    const Frame source = colours();
    // The defaults still run the arithmetic, so rounding is allowed here, while no blend and the
    // off switch below must match exactly.
    EXPECT_TRUE(framesNear(render(source), source, 3e-6)) << "the defaults";

    // A request of -3 over a global of 1.5 is just within the limit: red, yellow and green end at
    // -1.5 and the others at 1.5, the whole range in one setting.
    instance.set(Settings{.global = 1.5, .density = {-3, -3, -3, 0, 0, 0}, .boost = 2}.edits()).require("settings");
    const Frame out = render(source);
    for (int x = 0; x < source.width; ++x) {
        const int y = source.height - 1;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.at(x, y)[c], source.at(x, y)[c], 3e-6 * source.at(x, y)[c]) << x;
    }

    instance.set("fd_blend", 0.0);
    EXPECT_EQ(render(source), source);
    instance.set({{"fd_blend", 1.0}, {"fd_enable", false}});
    EXPECT_EQ(render(source), source);
}

TEST_F(FilmDensity, ANaNPixelStaysToItself) {
    instance.set(kStrong.edits()).require("settings");
    Frame source = colours();
    source.pixels[9] = {NAN, 0.2f, 0.1f, 1};
    for (const RenderPath path : renderPaths()) {
        // Against the clean frame of the same path: the paths agree only within rounding.
        const Frame clean = renderOn(path, instance, colours());
        // NaN compares unequal to itself, so the pixel is checked alone and then replaced by the
        // clean one before the frames are compared exactly.
        Frame out = renderOn(path, instance, source);
        EXPECT_TRUE(std::isnan(out.pixels[9][0])) << nameOf(path);
        out.pixels[9] = clean.pixels[9];
        EXPECT_EQ(out, clean) << nameOf(path);
    }
}

/// The charts over a grey frame, which the tool leaves alone, in double precision. Pixels that lie within a hair of a
/// chart's edge could fall either side in float, and are left out.
std::vector<std::pair<int, Pixel>> expectedCharts(const Frame& frame, const Reference& tool) {
    // Each entry pairs an index into the frame's pixels, row by row, with the colour the charts
    // should show there.
    std::vector<std::pair<int, Pixel>> expected;
    const double width = frame.width, height = frame.height;
    // The chart fills a centred band of 2.4. A frame of 160 x 100 leaves 16.7 rows above and below
    // it, and one of 300 x 100 leaves 30 columns on either side.
    const bool letterbox = width / height < 2.4;
    const double top = letterbox ? (height - width / 2.4) / 2 : 0, side = letterbox ? 0 : (width - height * 2.4) / 2;
    for (int row = 0; row < frame.height; ++row) {
        for (int x = 0; x < frame.width; ++x) {
            const double y = frame.height - 1 - row;  // as the transform sees it
            const double across = letterbox ? x / (width - 1) : (x - side + 1) / (width - 2 * side);
            const double down = letterbox ? (y - top + 1) / (height - 2 * top) : y / (height - 1);
            const double hue = across * 2 * pi, up = 1 - down;
            const auto [d, k] = tool.curveAt(hue);

            // Signed distances, negative inside a curve. The fall-off is plotted as its square,
            // and the density curve crosses up = 0.5 - d / 3, so 0 lies in the middle, 1.5 at the
            // bottom and -1.5 at the top.
            const double misses[] = {std::abs(up - std::pow(std::max(k, 0.0), 2)) - 0.01,
                                     std::abs((up - 0.5) * 3 + d) - 0.02};
            bool nearEdge = std::ranges::any_of(misses, [](double m) { return std::abs(m) < 1e-4; });
            Vec colour{0.18, 0.18, 0.18};
            // Later assignments win: the density curve covers the fall-off curve, and an anchor
            // line covers both.
            if (misses[0] < 0) colour = {0.18, 0.18, 0.18};
            if (misses[1] < 0) colour = tool.densityAndSaturation(fromSpherical({hue, 0.6, 0.31}), d, k);
            for (double anchor : tool.anchors) {
                nearEdge |= std::abs(std::abs(hue - anchor) - 0.004) < 1e-5;
                if (std::abs(hue - anchor) < 0.004) colour = fromSpherical({anchor, 0.6, 0.31});
            }
            if (!nearEdge) expected.emplace_back(row * frame.width + x, pixelOf(colour));
        }
    }
    return expected;
}

TEST_F(FilmDensity, ChartsShowDensityAndFalloffByHueButNeverOnALatticeFrame) {
    const Settings settings = kStrong;
    instance.set(settings.edits()).require("settings");
    instance.set({{"fd_draw_density_chart", true}, {"fd_draw_smoothness_chart", true}}).require("charts");
    const Reference tool(settings, gamuts()[PRIMARIES_REC709]);
    // One shape on each side of 2.4, so both branches of the band are covered.
    for (const auto& [width, height] : {std::pair{300, 100}, std::pair{160, 100}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const Frame grey(width, height, {0.18f, 0.18f, 0.18f, 1});
        const Frame out = render(grey);
        const auto expected = expectedCharts(grey, tool);
        // Keeps the edge exclusion from emptying the test: at least nine tenths of the pixels must
        // be compared.
        ASSERT_GT(expected.size(), 0.9 * grey.pixels.size());
        int drawn = 0;
        for (const auto& [index, pixel] : expected) {
            Frame one(1, 1, out.pixels[index]);
            EXPECT_TRUE(framesNear(one, Frame(1, 1, pixel), 3e-5))
                << "pixel " << index % width << ", " << index / width;
            drawn += pixel != grey.pixels[0];
        }
        EXPECT_GT(drawn, 2 * height) << "the anchor lines and the curves";
    }

    // A host that bakes a LUT from the effect must not bake a chart into it.
    const Frame lattice(200, 4, {0.18f, 0.18f, 0.18f, 1});
    // The chart switches are still on, and grey passes the density step unchanged, so a chart
    // drawn here would show.
    EXPECT_TRUE(framesNear(render(lattice), lattice, 3e-6));
}

TEST_F(FilmDensity, StaysFiniteOverEverySlider) {
    // Sweeps the sliders at both ends of the global density, with the density chart drawn only at
    // the positive end.
    for (const double global : {1.5, -1.5}) {
        instance.set({{"fd_global_density", global}, {"fd_draw_density_chart", global > 0}}).require("global");
        expectFiniteOverEverySlider(instance, "fd_", colours());
    }
}

}  // namespace
}  // namespace vl::test

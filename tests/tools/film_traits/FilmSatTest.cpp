/*
 * Checks the film saturation tool against filmSat, a model in double precision. The model grades a
 * colour three ways, for shadows, midtones and highlights, mixes the results by brightness in
 * stops from mid grey, and limits the saturation of the mix. Settings drives both the instance and
 * the model, and the gamut given to the model must match the working primaries, since the midtone
 * curve is placed by the saturation of a reference skin colour in that gamut.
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

// The default midtones of 1.15 already change colours, so a test that wants the identity has to
// set them to 1.
struct Settings {
    double midtones = 1.15, shadows = 1, highlights = 1, cap = 1;
    double shadowPosition = -4.5, highlightPosition = 3.5, midSatX = 1.5;

    host::Instance::Edits edits() const {
        return {{"fs_midtone_mid_sat_output", midtones},
                {"fs_shadow_max_sat_output", shadows},
                {"fs_highlight_max_sat_output", highlights},
                {"fs_saturation_cap", cap},
                {"fs_shadow_position", shadowPosition},
                {"fs_highlight_position", highlightPosition},
                {"fs_mid_sat_x", midSatX}};
    }
};

// Two cubic halves that meet at 0.5: an input of 0.25 gives 0.0625 of the way. The clamp holds the
// ends, and start may be larger than end for a falling ramp.
double smoothstep2(double start, double end, double a) {
    a = std::clamp(a, 0.0, 1.0);
    const double f = a < 0.5 ? 4 * a * a * a : 1 - 4 * (1 - a) * (1 - a) * (1 - a);
    return start + (end - start) * f;
}

/// The cubic through (0, 0) with slope 1 and (x, y) with slope `slope`, and the tangent line beyond x.
double midtoneCurve(double s, double x, double y, double slope) {
    // From x on, the tangent line continues the cubic at the same value and slope, so the curve
    // has no kink there.
    if (s >= x) return y + slope * (s - x);
    const double t = s / x;
    const double h10 = t * t * t - 2 * t * t + t, h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
    return h10 * x + h01 * y + h11 * x * slope;
}

/// The saturation limiter's roll-off, which leaves saturations up to 0.7 of the limit alone and takes π to it.
double limited(double s, double limit) {
    // Both early returns guard the formula below: a limit of π would divide by 0, and a limit of 0
    // would give NaN.
    const double t = 0.7 * limit, p = 1.5;
    if (std::abs(pi - limit) < 1e-6 || s <= t) return s;
    if (limit <= 1e-8) return 0;
    const double scale = (pi - t) / std::pow(std::pow((limit - t) / (pi - t), -p) - 1, 1 / p);
    const double u = (s - t) / scale;
    return t + scale * u / std::pow(1 + std::pow(u, p), 1 / p);
}

/// The tool in double precision, in linear light of the gamut.
Vec filmSat(const Vec& rgb, const Settings& s, const Gamut& gamut) {
    const double reference = spherical(referenceSkin(gamut))[1];
    const auto [hue, saturation, value] = spherical(rgb);

    const double lowest = std::min({rgb[0], rgb[1], rgb[2]});
    Vec shadows;
    // Spreads the channels about the smallest one, which stays where it is: a strength of 0 turns
    // the colour into a grey at that level, and 1 leaves it alone.
    for (int c = 0; c < 3; ++c) shadows[c] = (rgb[c] - lowest) * s.shadows + lowest;

    const double x = reference * s.midSatX;
    // The output at x is held to at most π / 2 and at least 0.4 x, so midtones of 0 still keep 0.4
    // of the saturation there.
    const double y = std::max(std::min(s.midtones * x, pi / 2), 0.4 * x);
    // The slope aims the tangent line at (π / 2, π / 2). With midtones of 1, y equals x, the slope
    // is 1 and the cubic reduces to the identity.
    const Vec midtones = fromSpherical({hue, midtoneCurve(saturation, x, y, (pi / 2 - y) / (pi / 2 - x)), value});
    const Vec highlights = fromSpherical({hue, saturation * s.highlights, value});

    const double mean = (rgb[0] + rgb[1] + rgb[2]) / 3, mid = std::log2(0.18);
    // A mean of 0 or less has no logarithm and counts wholly as shadow.
    double inShadow = 1, inHighlight = 0;
    if (mean > 0) {
        const double stops = std::log2(mean);
        // Full shadow at the shadow position and none from mid grey up: at the default -4.5, a
        // mean 2.25 stops below mid grey is half shadow.
        inShadow = smoothstep2(1, 0, (stops - mid - s.shadowPosition) / -s.shadowPosition);
        inHighlight = smoothstep2(0, 1, (stops - mid) / s.highlightPosition);
    }
    Vec graded;
    for (int c = 0; c < 3; ++c)
        graded[c] = inShadow * shadows[c] + (1 - inShadow - inHighlight) * midtones[c] + inHighlight * highlights[c];
    const Vec polar = spherical(graded);
    // The limit is the cap times π, so a cap of 1 turns the limiter off.
    return fromSpherical({polar[0], limited(polar[1], s.cap * pi), polar[2]});
}

struct FilmSat : ToolTest {
    FilmSat() { runAlone("fs_"); }

    Frame expectedOf(const Frame& source, const Settings& settings, const Gamut& gamut) {
        Frame expected = source;
        for (Pixel& p : expected.pixels) {
            const Vec out = filmSat(rgbOf(p), settings, gamut);
            p = {float(out[0]), float(out[1]), float(out[2]), p[3]};
        }
        return expected;
    }

    static Vec rgbOf(const Pixel& p) { return {p[0], p[1], p[2]}; }
};

/// The ramps, with pixels at mid grey brightness, 5 stops above it, at a mean of 0 and below.
Frame colours() {
    return rampsAndGreysWith({{0.3f, 0.15f, 0.09f, 1},
                              {5.76f, 7.5f, 3.9f, 1},
                              {0, 0, 0, 1},
                              {-0.2f, 0.15f, 0.05f, 1},
                              {-0.3f, -0.1f, 0.02f, 1}});
}

TEST_F(FilmSat, ShapesEachBandAndLimitsTheSaturation) {
    // The extremes have their reasons: midtones of 0 meet the floor of 0.4, and a midSatX of 0.001
    // puts nearly all colours on the tangent line.
    const Settings cases[] = {
        {},
        {.midtones = 2, .shadows = 0.3, .highlights = 0.6, .cap = 0.7},
        {.midtones = 0, .shadows = 0, .highlights = 0, .cap = 0.2, .shadowPosition = -2.5, .highlightPosition = 2.5},
        {.midtones = 1.6, .shadowPosition = -8, .highlightPosition = 8, .midSatX = 3},
        {.midtones = 0.5, .highlights = 0.2, .midSatX = 0.001},
    };
    const Frame source = colours();
    for (const Settings& settings : cases) {
        SCOPED_TRACE(testing::Message() << "midtones " << settings.midtones << ", shadows " << settings.shadows);
        instance.set(settings.edits()).require("settings");
        EXPECT_TRUE(framesNear(render(source), expectedOf(source, settings, gamuts()[PRIMARIES_REC709]), 3e-5));
    }
}

TEST_F(FilmSat, SteersByTheReferenceSkinInTheWorkingPrimaries) {
    instance.set("cs_primaries", "PRIMARIES_AP0").require("primaries");
    // A midSatX of 1 puts the join of cubic and line on the reference skin's own saturation, which
    // depends on the gamut.
    const Settings settings{.midtones = 2, .midSatX = 1};
    instance.set(settings.edits()).require("settings");
    const Frame source = colours();
    EXPECT_TRUE(framesNear(render(source), expectedOf(source, settings, gamuts()[PRIMARIES_AP0]), 3e-5));
}

TEST_F(FilmSat, AtNeutralSettingsOrNoBlendTheInputComesBack) {
    const Frame source = colours();
    instance.set(Settings{.midtones = 1}.edits()).require("neutral");
    EXPECT_TRUE(framesNear(render(source), source, 3e-6));

    // Settings that would change the picture strongly, so an exact match shows that the blend and
    // then the switch suppress them.
    instance.set({{"fs_midtone_mid_sat_output", 2.0}, {"fs_saturation_cap", 0.0}, {"fs_blend", 0.0}});
    EXPECT_EQ(render(source), source);
    instance.set({{"fs_blend", 1.0}, {"fs_enable", false}});
    EXPECT_EQ(render(source), source);
}

TEST_F(FilmSat, GreysStayAsTheyAreAndALimitOfNoneTurnsColoursGrey) {
    const Frame source = colours();
    instance.set(Settings{.midtones = 2, .shadows = 0.2, .highlights = 0.5, .cap = 0.5}.edits()).require("settings");
    const Frame out = render(source);
    // The greys are read from the last row. The tolerance is relative to each value, as their
    // brightness varies widely.
    for (int x = 0; x < source.width; ++x) {
        const int y = source.height - 1;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.at(x, y)[c], source.at(x, y)[c], 3e-6 * source.at(x, y)[c]) << x;
    }

    // With the bands at the identity, a limit of 0 keeps each vector's length and takes all its saturation.
    instance.set(Settings{.midtones = 1, .cap = 0}.edits()).require("no limit");
    const Frame grey = render(source);
    for (size_t i = 0; i < source.pixels.size(); ++i) {
        const auto& [r, g, b, a] = grey.pixels[i];
        const auto& [r0, g0, b0, a0] = source.pixels[i];
        // The vector's length is what the limiter must keep, and it also scales the tolerance for
        // equal channels.
        const float length = std::hypot(r, g, b), length0 = std::hypot(r0, g0, b0);
        if (r0 + g0 + b0 < 0) continue;  // a colour opposite white turns into a positive grey
        EXPECT_NEAR(r, g, 2e-6f * length) << i;
        EXPECT_NEAR(g, b, 2e-6f * length) << i;
        EXPECT_NEAR(length, length0, 2e-6f * length0) << i;
    }
}

TEST_F(FilmSat, StaysFiniteOverEverySlider) {
    expectFiniteOverEverySlider(instance, "fs_", colours());
    // Repeats the sweep from a low cap and the midtone floor, where the limiter acts on far more
    // colours.
    instance.set({{"fs_midtone_mid_sat_output", 0.0}, {"fs_saturation_cap", 0.05}});
    expectFiniteOverEverySlider(instance, "fs_", colours());
}

}  // namespace
}  // namespace vl::test

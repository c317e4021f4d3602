/*
 * Compares the rendered swirl blur and vignette with a slow model that visits each sample near a
 * pixel's arc. A Lens carries one set of settings to both sides: edits() hands them to the tool,
 * and reference() reads the same fields. The model finds how far a pixel lies between the centre
 * and an ellipse through the frame's corners, derives the arc and its thickness from that,
 * averages along the arc and then darkens the result. Other tests cover cases with a known answer,
 * such as corners, the centre, bars, flat pictures and disabled effects.
 */
#include <cmath>
#include <numbers>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

constexpr double pi = std::numbers::pi;

// The tests fill this with designated initialisers, which must follow the order of declaration, so
// reordering the fields breaks them.
struct Lens {
    double protection = 0.25, ellipse = 1, angle = 1, thickness = 2;
    double vignette = 0, vignetteRadius = 0.25, falloff = 0.75;
    double aberration = 0;
    // The model uses this index and the tool gets channelName, so the two must be changed
    // together: 1 goes with CHANNEL_G, 2 with CHANNEL_B.
    int aberrationChannel = 0;
    const char* channelName = "CHANNEL_R";

    host::Instance::Edits edits() const {
        return {{"le_protection_radius", protection},
                {"le_ellipse_shape", ellipse},
                {"le_blur_angle", angle},
                {"le_blur_thickness", thickness},
                {"le_vignette_intensity", vignette},
                {"le_vignette_radius", vignetteRadius},
                {"le_vignette_falloff", falloff},
                {"le_chromatic_aberration", aberration},
                {"le_chromatic_aberration_channel", channelName}};
    }
};

// The shorter way round the circle: 350° and 10° differ by 340°, which becomes 20°.
double angularDistance(double a, double b) {
    const double d =
        std::abs(std::fmod(std::fmod(a, 2 * pi) + 2 * pi, 2 * pi) - std::fmod(std::fmod(b, 2 * pi) + 2 * pi, 2 * pi));
    return d <= pi ? d : 2 * pi - d;
}

double wrap(double a) { return std::fmod(std::fmod(a, 2 * pi) + 2 * pi, 2 * pi); }

// Keeps theta within the arc running from lo up to hi, or returns the nearer end. After wrapping,
// lo exceeds hi if the arc crosses angle 0, and the test then becomes an "or". For an arc from
// -10° to 10°, lo is 350°: 355° stays, while 30° is nearer to hi and gives 10°.
double clampAngle(double theta, double lo, double hi) {
    theta = wrap(theta), lo = wrap(lo), hi = wrap(hi);
    if (lo <= hi ? theta >= lo && theta <= hi : theta <= hi || theta >= lo) return theta;
    return angularDistance(theta, lo) < angularDistance(theta, hi) ? lo : hi;
}

// Two cubic halves that meet at 0.5, so a = 0.25 gives a fraction of 0.0625.
double smoothstep(double start, double end, double a) {
    a = std::clamp(a, 0.0, 1.0);
    const double f = a < 0.5 ? 0.5 * std::pow(2 * a, 3) : 0.5 * (2 - std::pow(2 - 2 * a, 3));
    return start + (end - start) * f;
}

// A disk with an edge one pixel wide: for r = 2 the weight is 1 up to 1.5, 0.5 at 2 and 0 from
// 2.5. With r = 0 the centre still weighs 0.5, so a channel with no radius left keeps a sample
// that lies on the arc.
double diskWeight(double ox, double oy, double r) {
    const double t = std::hypot(ox, oy);
    return t > r + 0.5 ? 0 : t < r - 0.5 ? 1 : smoothstep(1, 0, t - (r - 0.5));
}

// The order matters for a tiny sigma: a sample on the axis counts fully, one beyond 5 sigma not at
// all, and the third test prevents a division by almost 0.
double angleWeight(double z, double sigma) {
    if (z < 1e-8) return 1;
    if (z > 5 * sigma) return 0;
    if (sigma * sigma < 1e-8) return 1;
    return std::exp(-0.5 * z * z / (sigma * sigma));
}

/// The whole transform in double precision, for a picture that fills the frame.
Pixel reference(const Frame& in, int X, int Y, const Lens& lens) {
    const int W = in.width, H = in.height;
    const double nx = 2.0 * X / (W - 1) - 1, ny = 2.0 * Y / (H - 1) - 1;
    // k1² + k2² = 1, so the ellipse where q = 1 passes through the corners (±1, ±1) for any shape.
    const double e = lens.ellipse, k2 = e * std::sqrt(1 / (1 + e * e)), k1 = k2 / e;
    const double rho = std::hypot(nx, ny), q = std::pow(k1 * nx, 2) + std::pow(k2 * ny, 2);
    const double lambda = q > 1e-8 ? 1 / std::sqrt(q) : 0;
    // R is the distance from the centre to the ellipse along this pixel's ray, and T the part of
    // it that is protected. A protection of 1 makes them equal, which leaves f at 0 and so no
    // swirl.
    const double R = rho * lambda, T = lens.protection * R;
    double f = std::abs(R - T) > 1e-8 ? std::clamp((rho - T) / (R - T), 0.0, 1.0) : 0;
    if (lambda == 0 || R < 1e-8) f = 0;
    const double g = f * f * f;
    // The radius is in pixels and scales with the width: thickness 3 and angle 10 at 256 pixels
    // give 3.75 on the ellipse. Both values contain the angle, so an angle of 0 turns the blur
    // off.
    const double d = g * lens.thickness * lens.angle * W / 2048, a = g * lens.angle * pi / 180;
    double radius[3] = {d, d, d}, angle[3] = {a, a, a};
    radius[lens.aberrationChannel] *= 1 - lens.aberration;
    angle[lens.aberrationChannel] *= 1 - lens.aberration;

    const Pixel& own = in.at(X, Y);
    Pixel out = own;
    if (d != 0 && a != 0) {
        const double ox = W / 2.0, oy = H / 2.0;
        const double rho0 = std::hypot(X - ox, Y - oy), theta0 = std::atan2(Y - oy, X - ox);
        const auto at = [&](double r, double t) { return std::pair{r * std::cos(t) + ox, r * std::sin(t) + oy}; };
        std::vector<std::pair<double, double>> ends = {at(rho0, theta0 + a), at(rho0, theta0 - a), {X, Y}};
        // An arc reaches its extreme x or y at its ends or where it crosses an axis. The arcs here
        // span at most 20°, so they hold at most one axis direction and a single slot is enough;
        // without a crossing the pixel itself fills it harmlessly.
        for (int i = 0; i < 4; ++i) {
            if (angularDistance(i * pi / 2, theta0) <= a) ends[2] = at(rho0, i * pi / 2);
        }
        double lowX = 1e9, lowY = 1e9, highX = -1e9, highY = -1e9;
        for (const auto& [x, y] : ends) {
            lowX = std::min(lowX, x), lowY = std::min(lowY, y), highX = std::max(highX, x), highY = std::max(highY, y);
        }
        double sum[3] = {}, weights[3] = {};
        int samples = 0;
        for (int y = int(std::floor(lowY - d - 1)); y <= int(std::ceil(highY + d + 1)); ++y) {
            for (int x = int(std::floor(lowX - d - 1)); x <= int(std::ceil(highX + d + 1)); ++x) {
                const double thetaS = std::atan2(y - oy, x - ox);
                const double delta = angularDistance(thetaS, theta0);
                // The nearest point of the arc to this sample, which the disk weight is measured
                // from. It has the pixel's own radius rho0.
                const auto [px, py] = at(rho0, clampAngle(thetaS, theta0 - a, theta0 + a));
                double w[3];
                for (int c = 0; c < 3; ++c)
                    w[c] = diskWeight(x - px, y - py, radius[c]) * angleWeight(delta, angle[c] / 3.5);
                // Two channels suffice: aberration shrinks just one, so red or green has the full
                // weights, and if those are 0 the shrunk channel's are too.
                if (w[0] + w[1] == 0) continue;
                // Samples outside the frame repeat its edge pixels.
                const Pixel& s = in.at(std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1));
                for (int c = 0; c < 3; ++c) sum[c] += s[c] * w[c], weights[c] += w[c];
                ++samples;
            }
        }
        for (int c = 0; c < 3 && samples; ++c) out[c] = weights[c] < 1e-8 ? own[c] : float(sum[c] / weights[c]);
    }

    // v is 0 at the centre and 1 at the corners. Where v is 0.5 above the vignette radius, the
    // power acts on 1, so half the vignette's stops are lost whatever the falloff.
    const double v = R < 1e-8 ? 0 : rho / R;
    const double power = 10 * (1 - lens.falloff) + 2 * lens.falloff;
    const double stops =
        -lens.vignette * (1 - std::exp2(-std::pow(std::abs(2 * std::max(0.0, v - lens.vignetteRadius)), power)));
    for (int c = 0; c < 3; ++c) out[c] = float(out[c] * std::exp2(stops));
    return out;
}

struct LensEffects : ToolTest {
    LensEffects() { runAlone("le_"); }

    // Hides the base class's render, so tests that have already set their own values call
    // ToolTest::render by name.
    Frame render(const Frame& source, const Lens& lens) {
        instance.set(lens.edits()).require("lens settings");
        return ToolTest::render(source);
    }
};

TEST_F(LensEffects, EachPixelIsTheMeanAlongItsArcTimesTheVignette) {
    const Frame source = opaque(noiseFrame(256, 144));
    Lens swirl{.protection = 0.1, .ellipse = 1.4, .angle = 10, .thickness = 3};
    swirl.vignette = 1.5, swirl.vignetteRadius = 0.2, swirl.falloff = 0.6;
    Lens aberrant = swirl;
    aberrant.aberration = 0.5, aberrant.aberrationChannel = 1, aberrant.channelName = "CHANNEL_G";
    Lens wide = swirl;
    wide.ellipse = 0.5, wide.protection = 0.6, wide.aberration = 0.3, wide.aberrationChannel = 2;
    wide.channelName = "CHANNEL_B";
    // Full protection removes the swirl and leaves the vignette alone to be compared.
    Lens protectedAll = swirl;
    protectedAll.protection = 1;

    const std::pair<int, int> pixels[] = {{0, 0}, {255, 143}, {255, 72}, {128, 0}, {200, 120}, {40, 100}, {128, 72}};
    for (const Lens& lens : {swirl, aberrant, wide, protectedAll}) {
        const Frame frame = render(source, lens);
        for (const auto& [x, y] : pixels) {
            const Pixel expected = reference(source, x, y, lens);
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(frame.at(x, y)[c], expected[c], 2e-5)
                    << lens.channelName << " protection " << lens.protection << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(LensEffects, TheCornerOfAStrongVignetteLosesAlmostAStop) {
    // Odd sizes put pixel (16, 10) exactly on the centre, where the vignette's factor is 1 and
    // equality can be exact.
    const Frame grey(33, 21, {0.5f, 0.25f, 1, 1});
    const Frame frame = render(grey, {.angle = 0, .vignette = 1, .vignetteRadius = 0.2, .falloff = 1});
    const double stops = 1 - std::exp2(-std::pow(2 * (1 - 0.2), 2));  // about 0.830
    for (const auto& [x, y] : {std::pair{0, 0}, {32, 0}, {0, 20}, {32, 20}}) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(frame.at(x, y)[c], grey.at(x, y)[c] * std::exp2(-stops), 1e-6);
    }
    EXPECT_EQ(frame.at(16, 10), grey.at(16, 10)) << "the centre";
}

TEST_F(LensEffects, TheCentreOfAnOddFrameIsNeverBlurredOrDarkened) {
    const Frame source = opaque(noiseFrame(65, 37));
    const Frame frame = render(source, {.protection = 0,
                                        .ellipse = 0.4,
                                        .angle = 10,
                                        .thickness = 3,
                                        .vignette = 5,
                                        .vignetteRadius = 0,
                                        .falloff = 0.5});
    EXPECT_EQ(frame.at(32, 18), source.at(32, 18));
    // Shows that these settings do change the picture, so the match at the centre means something.
    EXPECT_NE(frame.at(50, 30), source.at(50, 30));
}

TEST_F(LensEffects, BarsAreUntouchedAndAFlatPictureStaysFlat) {
    // At 2.4 the picture of a 48 × 24 frame is rows 2 to 21; its bars hold other colours, which no sample may take.
    const Frame source = makeFrame(48, 24, [](int, int y) {
        return y < 2 || y > 21 ? Pixel{9, 0, 3, 1} : Pixel{0.3f, 0.6f, 0.1f, 1};
    });
    instance.set({{"adv_use_timeline_aspect_ratio", 0}, {"adv_aspect_ratio_override", 2.4}}).require("aspect");
    const Frame frame = render(source, {.protection = 0, .angle = 10, .thickness = 3});
    // A mean of equal colours is that colour whatever the weights, so a single sample from a bar
    // would show up here.
    EXPECT_TRUE(framesNear(frame, source, 1e-6));

    const Frame vignetted = render(source, {.angle = 10, .vignette = 2, .vignetteRadius = 0});
    for (int x = 0; x < 48; ++x) {
        for (const int y : {0, 1, 22, 23}) EXPECT_EQ(vignetted.at(x, y), source.at(x, y)) << x << ", " << y;
    }
    EXPECT_LT(vignetted.at(0, 2)[0], 0.3f);
}

TEST_F(LensEffects, NoSwirlAndNoVignetteOrNoLensEffectsGiveTheInput) {
    const Frame source = opaque(noiseFrame(40, 30, -0.5f, 2));
    EXPECT_EQ(render(source, {.protection = 0, .angle = 0, .thickness = 3}), source);

    instance.set(Lens{.protection = 0, .angle = 10, .thickness = 3, .vignette = 5}.edits()).require("lens settings");
    // The settings above would visibly change the picture, so equality depends on the switch.
    instance.set("le_enable", 0).require("lens effects off");
    EXPECT_EQ(ToolTest::render(source), source) << "off";
    instance.set({{"le_enable", 1}, {"spatial_bypass", 1}}).require("spatial bypass");
    EXPECT_EQ(ToolTest::render(source), source) << "spatial tools bypassed";
}

TEST_F(LensEffects, OnlyTheOfferedChannelsMayCarryTheAberration) {
    instance.set(Lens{.angle = 10, .aberration = 0.5}.edits()).require("lens settings");
    for (const char* channel : {"CHANNEL_A", "CHANNEL_RGB", "CHANNEL_RGBA", "CHANNEL_RG"}) {
        // The result of this set is not required to succeed; the render is what must report the
        // error.
        instance.set("le_chromatic_aberration_channel", channel);
        EXPECT_EQ(statusOf([&] { ToolTest::render(Frame(8, 8)); }), kOfxStatErrValue) << channel;
    }
}

TEST_F(LensEffects, EverySliderGivesFinitePixels) {
    // A vignette of 0 would leave its radius and falloff sliders without effect.
    instance.set({{"le_protection_radius", 0.0}, {"le_vignette_intensity", 1.0}}).require("lens settings");
    expectFiniteOverEverySlider(instance, "le_", rampsAndGreys());
}

}  // namespace
}  // namespace vl::test

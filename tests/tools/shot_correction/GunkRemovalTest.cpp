// Gunk removal: less chroma in a band of hues that starts beside skin (17.2° in BT.709), peaks at the target and ends
// beyond it. By default it runs from 7.2° through 60° to 112°.
#include <cmath>
#include <numbers>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

using std::numbers::pi;

const double kSkinHue = reference::cylindrical(reference::referenceSkin(reference::gamuts()[5]))[0] * 180 / pi;

/// (hue in degrees, chroma, mean), where a primary has the chroma 1/3.
Vec hcmean(double hue, double chroma, double mean) {
    const double a = chroma * std::cos(hue * pi / 180), b = chroma * std::sin(hue * pi / 180) * std::sqrt(3.0);
    return {mean + 2 * a, mean + b - a, mean - b - a};
}
double hueOf(const Vec& rgb) {
    return std::fmod(std::atan2(std::sqrt(0.75) * (rgb[1] - rgb[2]), rgb[0] - (rgb[1] + rgb[2]) / 2) * 180 / pi + 360,
                     360);
}

double smoothstep(double a) {
    a = std::clamp(a, 0.0, 1.0);
    return a * a * a * (a * (6 * a - 15) + 10);
}

struct GunkRemoval : ToolTest {
    GunkRemoval() { runAlone("gk_"); }

    /// A colour of that hue, with its chroma taken down by the weight.
    static Vec removed(double hue, double weight, double strength) {
        return hcmean(hue, 0.1 * (1 - weight * strength / 2), 0.3);
    }
    static Vec at(double hue) { return hcmean(hue, 0.1, 0.3); }
};

TEST_F(GunkRemoval, TakesChromaOutOfTheBand) {
    const double start = kSkinHue - 10, rising = (start + 60) / 2;
    const std::vector<Vec> hues{at(60), at(rising), at(86), at(start - 1), at(113), at(200), {0.4, 0.4, 0.4}};
    const auto expected = [&](double strength) {
        return std::vector{removed(60, 1, strength),
                           removed(rising, 0.5, strength),
                           removed(86, 0.5, strength),
                           at(start - 1),
                           at(113),
                           at(200),
                           Vec{0.4, 0.4, 0.4}};
    };
    expectPixels({
        {"full strength", {{"gk_strength", 1.0}}, hues, expected(1)},
        {"the default strength", {}, hues, expected(0.35)},
    });
}

TEST_F(GunkRemoval, TheBandsSidesFollowTheirLimits) {
    const double start = kSkinHue - 10;
    expectPixels({
        // No falling side: the target is the band's last hue, and keeps its full weight.
        {"right falloff 0",
         {{"gk_strength", 1.0}, {"gk_right_falloff", 0.0}},
         {at(59), at(60.5), at(86)},
         {removed(59, smoothstep((59 - start) / (60 - start)), 1), at(60.5), at(86)}},
        // A start past the target takes the rising side away, and the band begins part-way down the falling one.
        {"start past the target",
         {{"gk_strength", 1.0}, {"gk_left_falloff", 90.0}},
         {at(60), at(100), at(110)},
         {at(60), at(100), removed(110, 1 - smoothstep(50.0 / 52), 1)}},
        // A band across hue 0, from about 317° through 10° to 40°.
        {"across hue 0",
         {{"gk_strength", 1.0}, {"gk_target_hue", 10.0}, {"gk_left_falloff", -60.0}, {"gk_right_falloff", 30.0}},
         {at(350), at(25), at(45), at(300)},
         {removed(350, smoothstep((350 - (start - 50 + 360)) / (370 - (start - 50 + 360))), 1),
          removed(25, 1 - smoothstep(0.5), 1), at(45), at(300)}},
        // A start beyond the end selects nothing.
        {"start beyond the end",
         {{"gk_strength", 1.0}, {"gk_left_falloff", 90.0}, {"gk_right_falloff", 20.0}},
         {at(60), at(75), at(100)},
         {at(60), at(75), at(100)}},
    });
}

TEST_F(GunkRemoval, MeasuresItsHuesInBt709WhateverTheWorkingSpace) {
    // The target of 60° in BT.709, as a hue of DaVinci Wide Gamut; both have the white D65.
    const auto& gamuts = reference::gamuts();
    const Vec rec709 = hcmean(60, 0.5, 0.5);
    const double target = hueOf(reference::solve(gamuts[4].toXYZ, reference::times(gamuts[5].toXYZ, rec709)));
    ASSERT_GT(std::abs(target - 60), 4);
    instance.set("cs_primaries", "PRIMARIES_DWG").require("working space");
    expectPixels({{"in wide gamut", {{"gk_strength", 1.0}}, {at(target)}, {removed(target, 1, 1)}}});
}

TEST_F(GunkRemoval, TheHiddenHueRotationChangesNoPixel) {
    const Frame source = rampsAndGreys();
    instance.set("gk_strength", 1.0).require("strength");
    const Frame before = render(source);
    instance.set("gk_hue_rotation", 20.0).require("hue rotation");
    EXPECT_EQ(render(source), before);
}

TEST_F(GunkRemoval, BlendAndSwitch) {
    expectSourceWhenUnblendedOrOff(instance, "gk_", {{"gk_strength", 1.0}}, opaque(noiseFrame(24, 8, -0.1f, 2)));
}

TEST_F(GunkRemoval, IsContinuousAcrossTheSeamOfTheHueCircle) {
    // The band runs from about 317° through 10° to 40°.
    instance
        .set({{"gk_strength", 1.0}, {"gk_target_hue", 10.0}, {"gk_left_falloff", -60.0}, {"gk_right_falloff", 30.0}})
        .require("settings");
    expectNoJumpAroundTheHueCircle({0.1f, 0.5f});
}

TEST_F(GunkRemoval, StaysFiniteOverEverySlider) { expectFiniteOverEverySlider(instance, "gk_", rampsAndGreys()); }

}  // namespace
}  // namespace vl::test

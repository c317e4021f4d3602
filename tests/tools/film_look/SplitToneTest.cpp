// Split tone: the colour compressor, which tints neutrals and nearby hues with a target colour.
#include <cmath>
#include <numbers>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

using reference::cylindrical;
using reference::fromCylindrical;
using reference::grey;
using std::numbers::pi;

Vec colour(double hueDegrees, double saturation, double mean) {
    return fromCylindrical({hueDegrees * pi / 180, saturation, mean});
}

// The default distance curve: a cubic from (0, 0) with slope 0 that rejoins the identity at 0.5 with slope 1.
double pulled(double distance) {
    const double t = distance / 0.5;
    return t < 1 ? 0.5 * t * t * (2 - t) : distance;
}

struct SplitTone : ToolTest {
    SplitTone() { runAlone("cc_"); }
};

TEST_F(SplitTone, TintsGreysWithTheTargetAndKeepsTheirMean) {
    // A grey lies 0.3 from the default target, at hue 200 and saturation 0.3; the curve brings it to 0.252.
    const double tint = 0.3 - pulled(0.3);
    ASSERT_NEAR(tint, 0.048, 1e-12);
    const auto greys = [](double hue, double saturation) {
        return std::vector{colour(hue, saturation, 0.18), colour(hue, saturation, 0.02), colour(hue, saturation, 3)};
    };
    const std::vector levels{grey(0.18), grey(0.02), grey(3)};
    expectPixels({
        {"defaults", {}, levels, greys(200, tint)},
        {"black stays black", {}, {grey(0)}, {grey(0)}},
        {"the hue control turns the target", {{"cc_target_hue", -180.0}}, levels, greys(20, tint)},
        {"across the seam", {{"cc_target_hue", 160.0}}, levels, greys(0, tint)},
        {"pulled twice", {{"cc_compress_near", 2.0}}, levels, greys(200, 0.3 - pulled(pulled(0.3)))},
        {"beyond the reach of the pull", {{"cc_target_sat", 0.6}}, levels, levels},
        {"no reach", {{"cc_near_color_cutoff", 0.0}}, levels, levels},
        // Only distances across the target's direction count, so greys are as near as can be, and take the target.
        {"balanced along the target's direction", {{"cc_distance_balance", 1.0}}, levels, greys(200, 0.3)},
        {"nearly so", {{"cc_distance_balance", 0.999}}, levels, greys(200, 0.3 - 0.3 * pulled(0.0003) / 0.0003)},
        {"balanced across it", {{"cc_distance_balance", -1.0}}, levels, greys(200, tint)},
    });
}

TEST_F(SplitTone, CompressingFarPutsEveryChromaOnTheTargetsRay) {
    // On the ray a colour stays; off it, it moves to its nearest point of the ray, and behind the target to the target.
    const auto along = [](double offsetDegrees, double saturation) {
        return std::max(saturation * std::cos(offsetDegrees * pi / 180), 0.3);
    };
    expectPixels({{"far 1",
                   {{"cc_compress_far", 1.0}},
                   {colour(200, 0.6, 0.4), colour(260, 0.8, 0.4), colour(140, 0.5, 1.5), colour(30, 0.5, 0.1)},
                   {colour(200, 0.6, 0.4), colour(200, along(60, 0.8), 0.4), colour(200, along(60, 0.5), 1.5),
                    colour(200, 0.3, 0.1)}}});
}

TEST_F(SplitTone, WithoutPullItOnlyTurnsTheHuesAroundSkin) {
    const double skinHue = cylindrical(reference::referenceSkin(reference::gamuts()[5]))[0] * 180 / pi;
    const Frame source = rampsAndGreys();
    instance.set({{"cc_compress_near", 0.0}}).require("no pull");
    EXPECT_TRUE(framesNear(render(source), source, 1e-5));

    expectPixels({{"rotated",
                   {{"cc_compress_near", 0.0}, {"cc_skin_hue_rotate_deg", 30.0}},
                   {colour(skinHue, 0.2, 0.3), colour(skinHue + 180, 0.2, 0.3)},
                   {colour(skinHue + 30, 0.2, 0.3), colour(skinHue + 180, 0.2, 0.3)}}});
}

TEST_F(SplitTone, BlendAndSwitch) {
    expectSourceWhenUnblendedOrOff(instance, "cc_", {{"cc_compress_far", 0.5}, {"cc_skin_hue_rotate_deg", 20.0}},
                                   opaque(noiseFrame(24, 8, -0.1f, 2)));
}

TEST_F(SplitTone, IsContinuousAcrossTheSeamOfTheHueCircle) {
    instance
        .set({{"cc_target_hue", 170.0},
              {"cc_compress_far", 0.5},
              {"cc_skin_hue_rotate_deg", -75.0},
              {"cc_distance_balance", 0.5}})
        .require("settings");
    expectNoJumpAroundTheHueCircle({0.15f, 0.6f});
}

TEST_F(SplitTone, StaysFiniteOverEverySlider) { expectFiniteOverEverySlider(instance, "cc_", rampsAndGreys()); }

}  // namespace
}  // namespace vl::test

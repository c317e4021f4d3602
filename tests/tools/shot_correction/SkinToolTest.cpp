// Skin tones, steered by the reference skin colour, which in BT.709 has the cylindrical hue 17.2° and saturation 0.245.
#include <cmath>
#include <numbers>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

using reference::cylindrical;
using reference::fromCylindrical;
using reference::mix;
using reference::times;
using std::numbers::pi;

const Vec kSkin = cylindrical(reference::referenceSkin(reference::gamuts()[5]));

/// A colour `degrees` from the skin hue.
Vec nearSkin(double degrees, double saturation, double mean) {
    return fromCylindrical({kSkin[0] + degrees * pi / 180, saturation, mean});
}

/// The weights that fall with the distance from the skin hue.
double rosyMask(double degrees) { return std::exp2(-std::pow(2 * degrees / 120, 2)); }
double radiantMask(double degrees) { return std::exp2(-std::pow(2 * degrees / 90, 2)); }

/// Pop in double precision: a power per channel and a gain in DaVinci Intermediate, weighted by the distance from the
/// ray of skin's direction that starts at the reference chroma.
Vec popped(const Vec& rgb, double pop) {
    const auto& intermediate = reference::curves()[5];
    const Vec skin = fromCylindrical(kSkin);
    const double luma = 0.212639 * skin[0] + 0.715169 * skin[1] + 0.072192 * skin[2];
    Vec out;
    for (int c = 0; c < 3; ++c) {
        const double gamma = 1 + 0.15 * pop - 0.05 * pop * (skin[c] / luma - 1);
        const double code = intermediate.encode(rgb[c]);
        out[c] = intermediate.decode(std::copysign(std::pow(std::abs(code), gamma), code) * (1 + 0.2 * pop));
    }
    const Vec colour = cylindrical(rgb);
    const double u[2] = {std::cos(kSkin[0]), std::sin(kSkin[0])};
    const double ab[2] = {colour[1] * std::cos(colour[0]), colour[1] * std::sin(colour[0])};
    const double along = std::max(ab[0] * u[0] + ab[1] * u[1], kSkin[1]);
    const double distance = std::hypot(ab[0] - along * u[0], ab[1] - along * u[1]);
    return mix(rgb, out, std::exp2(-std::pow(distance / (kSkin[1] / 2), 2)));
}

struct SkinTool : ToolTest {
    SkinTool() { runAlone("st_"); }
};

TEST_F(SkinTool, TheNeutralPresetLeavesThePicture) {
    Frame source = rampsAndGreys();
    // Negative channels, and a mean of exactly 0.
    source.at(1, 0) = {0.5f, -0.25f, -0.25f, 1};
    source.at(2, 0) = {-0.3f, -0.1f, 0.05f, 1};
    EXPECT_TRUE(framesNear(render(source), source, 1e-5));
}

TEST_F(SkinTool, RadiantLiftsColoursAlongSkinsDirection) {
    const double lift = 4 * (0.3 - 0.0625);  // 8 × 0.5 stops at full similarity, less half the rounding width
    const double relu = 0.1 * 0.1 / (2 * 0.125);
    const double slanted = 0.4 * std::cos(pi / 4) - 0.0625;
    // The mask reads the hue of the colour itself, the projection its clamped copy: pure red, 17° from skin.
    const Vec negative{0.6, 0.0, -0.1}, clamped{0.6, 0.0, 0.0};
    const double clampedAlong = cylindrical(clamped)[1] * std::cos(kSkin[0]);
    const double negativeLift =
        4 * radiantMask((cylindrical(negative)[0] - kSkin[0]) * 180 / pi) * (clampedAlong - 0.0625);
    expectPixels(
        {{"radiant",
          {{"st_rad_skin", 0.5}},
          {nearSkin(0, 0.3, 0.3), nearSkin(0, 0.1, 0.3), nearSkin(45, 0.4, 0.1), nearSkin(180, 0.3, 0.3), negative},
          {times(nearSkin(0, 0.3, 0.3), std::exp2(lift)), times(nearSkin(0, 0.1, 0.3), std::exp2(4 * relu)),
           times(nearSkin(45, 0.4, 0.1), std::exp2(4 * 0.5 * slanted)), nearSkin(180, 0.3, 0.3),
           times(negative, std::exp2(negativeLift))}}});
}

TEST_F(SkinTool, RosyAndSaturateScaleTheTwoAxesAroundSkin) {
    const double mean = 0.25, sat = 0.2;
    const auto rosy = [&](double degrees, double factor) {
        return mix(nearSkin(degrees, sat, mean), nearSkin(degrees, sat * factor, mean), rosyMask(degrees));
    };
    expectPixels({
        {"rosy",
         {{"st_rosy_skin", 1.0}},
         {nearSkin(0, sat, mean), nearSkin(90, sat, mean), nearSkin(-90, sat, mean), nearSkin(60, 0, mean)},
         {nearSkin(0, sat, mean), rosy(90, 2), rosy(-90, 2), nearSkin(60, 0, mean)}},
        {"saturate skin",
         {{"st_sat_skin", 1.5}},
         {nearSkin(0, sat, mean), nearSkin(180, sat, mean), nearSkin(90, sat, mean)},
         {nearSkin(0, 1.5 * sat, mean), rosy(180, 1.5), nearSkin(90, sat, mean)}},
    });
}

TEST_F(SkinTool, EvenGathersAndRotateTurnsTheHuesAroundSkin) {
    // With full compression the hue curve has slope 0 at skin, and rejoins the identity 0.25 rad below it and 0.65
    // above, or 1.65 above once even goes past 1.
    const auto at = [](double radians) { return nearSkin(radians * 180 / pi, 0.2, 0.3); };
    const auto eased = [](double reach, double t) { return reach * t * t * (2 - t); };
    expectPixels({
        {"even",
         {{"st_even_skin", 1.0}},
         {at(0.325), at(-0.125), at(0.9)},
         {at(eased(0.65, 0.5)), at(-eased(0.25, 0.5)), at(0.9)}},
        {"even beyond 1", {{"st_even_skin", 1.5}}, {at(0.825)}, {at(eased(1.65, 0.5))}},
        {"rotate", {{"st_rot_skin", 30.0}}, {at(0), at(pi)}, {at(pi / 6), at(pi)}},
    });
}

TEST_F(SkinTool, PopBoostsSkinInALogEncoding) {
    const std::vector<Vec> colours{nearSkin(0, kSkin[1], 0.18),
                                   nearSkin(0, 0.5, 1.2),
                                   nearSkin(40, 0.2, 0.1),
                                   nearSkin(180, 0.3, 0.3),
                                   {0.18, 0.18, 0.18}};
    for (const double pop : {0.709, 1.5}) {
        std::vector<Vec> expected;
        for (const Vec& c : colours) expected.push_back(popped(c, pop));
        expectPixels({{"pop " + std::to_string(pop), {{"st_pop_skin", pop}}, colours, expected}}, 2e-5);
    }
}

TEST_F(SkinTool, LeavesGreysAloneButForPop) {
    instance
        .set({{"st_rad_skin", 0.5},
              {"st_rosy_skin", 1.0},
              {"st_even_skin", 1.5},
              {"st_sat_skin", 0.5},
              {"st_rot_skin", -30.0}})
        .require("settings");
    const Frame source = makeFrame(24, 1, [](int x, int) {
        const float level = x == 0 ? 0.0f : 0.18f * std::exp2(float(x) - 12);
        return Pixel{level, level, level, 1};
    });
    EXPECT_TRUE(framesNear(render(source), source, 1e-5));
}

TEST_F(SkinTool, BlendAndSwitch) {
    expectSourceWhenUnblendedOrOff(instance, "st_",
                                   {{"st_rad_skin", 0.066},
                                    {"st_rosy_skin", 0.271},
                                    {"st_even_skin", 0.733},
                                    {"st_pop_skin", 0.709},
                                    {"st_rot_skin", 10.0}},
                                   opaque(noiseFrame(24, 8, -0.1f, 2)));
}

TEST_F(SkinTool, IsContinuousAllRoundTheHueCircle) {
    instance
        .set({{"st_rad_skin", 0.5},
              {"st_rosy_skin", 1.0},
              {"st_even_skin", 0.733},
              {"st_sat_skin", 1.5},
              {"st_pop_skin", 0.709},
              {"st_rot_skin", -30.0}})
        .require("settings");
    expectNoJumpAroundTheHueCircle({0.1f, 0.4f}, {0.05f, 0.3f, 2.0f});
}

TEST_F(SkinTool, StaysFiniteOverEverySlider) { expectFiniteOverEverySlider(instance, "st_", rampsAndGreys()); }

}  // namespace
}  // namespace vl::test

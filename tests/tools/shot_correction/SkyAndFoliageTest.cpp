// Sky and foliage: one adjuster of a hue sector, aimed by default at BT.709 hues 210° and 120°.
#include <cmath>
#include <numbers>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

using reference::fromCylindrical;
using reference::grey;
using reference::mix;
using reference::times;
using std::numbers::pi;

// Pairs a tool's parameter prefix with the numbers its expected pictures are computed from. Pivot
// and width are in stops around 0.18. The call operator builds full identifiers, so the sector
// "sk_" called with "exposure" gives "sk_exposure".
struct Sector {
    std::string prefix;
    double targetHue;  ///< The default, in degrees.
    double pivotStops, widthStops;

    std::string operator()(const char* name) const { return prefix + name; }
    /// A colour `degrees` from the target hue.
    Vec offTarget(double degrees, double saturation, double mean) const {
        return fromCylindrical({(targetHue + degrees) * pi / 180, saturation, mean});
    }
    /// A mean after the local contrast, at full selection.
    double contrasted(double mean, double contrast) const {
        // The gain fades with distance from the pivot, halving at one width. For the first sector
        // a mean one stop above the pivot with contrast 1.6 has the weight 2^-(1/1.5)² ≈ 0.73 and
        // rises by 0.73 * 0.6 ≈ 0.44 stops. A mean at the pivot stays put, and the logarithm needs
        // a mean above 0.
        const double stops = std::log2(mean / 0.18), offset = stops - pivotStops;
        return 0.18 * std::exp2(stops + std::exp2(-std::pow(offset / widthStops, 2)) * (contrast - 1) * offset);
    }
};
// The pivots lie at means of about 1.02 and 0.09. ChangeTheSelectedColours never sets target_hue,
// so the hues here must equal the tools' own defaults.
const Sector kSectors[] = {{"sk_", 210, 2.5, 1.5}, {"fo_", 120, -1, 2}};

// Rises from 0 to 1 with zero slope and curvature at both ends; 0.5 gives 0.5. The clamp keeps
// colours beyond the target at full selection.
double smoothstep(double a) {
    a = std::clamp(a, 0.0, 1.0);
    return a * a * a * (a * (6 * a - 15) + 10);
}

// Neutrals lie 0.3 / 1.3 of the way into the selection, which runs from -0.3 times the target chroma to the target.
const double kGreyMask = smoothstep(0.3 / 1.3);

struct SkyAndFoliage : ToolTest {};

TEST_F(SkyAndFoliage, AtTheNeutralPresetTheyLeaveThePictureWhereverTheyAim) {
    Frame source = rampsAndGreys();
    source.at(1, 0) = {0.5f, -0.25f, -0.25f, 1};  // a mean of exactly 0
    // The mean is negative here, where a logarithm of it has no value.
    source.at(2, 0) = {-0.3f, -0.1f, 0.05f, 1};
    for (const Sector& tool : kSectors) {
        SCOPED_TRACE(tool.prefix);
        runAlone(tool.prefix);
        // These three settings only move or reshape the selection. With every adjustment still
        // neutral, the picture has to come back whatever is selected.
        instance.set({{tool("target_hue"), 100.0}, {tool("target_saturation"), 1.0}, {tool("falloff"), 1.0}})
            .require("aim");
        EXPECT_TRUE(framesNear(render(source), source, 1e-5));
    }
}

TEST_F(SkyAndFoliage, ChangeTheSelectedColours) {
    for (const Sector& tool : kSectors) {
        SCOPED_TRACE(tool.prefix);
        runAlone(tool.prefix);
        // The default target has saturation 0.4; a colour of the target's hue has as much directional chroma as it has
        // saturation. (The selection reads the colour with negative channels clipped; these have none.)
        const Vec target = tool.offTarget(0, 0.4, 0.18), weak = tool.offTarget(0, 0.1, 0.18);
        // A quarter of the target's saturation lies (0.25 + 0.3) / 1.3 ≈ 0.42 of the way into the
        // selection, which gives a mask of about 0.36.
        const double weakMask = smoothstep((0.1 / 0.4 + 0.3) / 1.3);
        // Contrast does nothing at the pivot, so the samples sit one stop to either side of it and
        // must move apart.
        const Vec bright = tool.offTarget(0, 0.4, 0.18 * std::exp2(tool.pivotStops + 1));
        const Vec dark = tool.offTarget(0, 0.4, 0.18 * std::exp2(tool.pivotStops - 1));
        const Vec aside = tool.offTarget(90, 0.3, 0.18), opposite = tool.offTarget(180, 0.4, 0.18);
        // Recovers the mean as the plain average of the channels and rebuilds the colour at the
        // target hue. The 1.6 must match the contrast set in the case below.
        const auto contrasted = [&](const Vec& v) {
            return tool.offTarget(0, 0.4, tool.contrasted((v[0] + v[1] + v[2]) / 3, 1.6));
        };
        const Vec greyLevel = grey(0.18 * std::exp2(tool.pivotStops + 1));
        // Exposure and depth act in proportion to saturation: one stop of exposure lifts the
        // target by 0.4 stops, and depth 1 darkens it by 3 * 0.4 = 1.2 stops while raising
        // saturation from 0.4 to 0.6. Greys therefore ignore exposure, but contrast still reaches
        // them through kGreyMask, about 0.08. Hue turns even a saturation of 0.05 by the full 20°,
        // and leaves a colour 60° away alone.
        expectPixels({
            {"exposure",
             {{tool("exposure"), 1.0}},
             {target, tool.offTarget(0, 0.5, 0.18), weak, aside, opposite, grey(0.18)},
             {times(target, std::exp2(0.4)), times(tool.offTarget(0, 0.5, 0.18), std::exp2(0.5)),
              mix(weak, times(weak, std::exp2(0.1)), weakMask), aside, opposite, grey(0.18)}},
            {"depth", {{tool("depth"), 1.0}}, {target}, {tool.offTarget(0, 0.6, 0.18 * std::exp2(-3 * 0.4))}},
            {"saturation", {{tool("saturation"), 0.0}}, {target, opposite}, {grey(0.18), opposite}},
            {"contrast",
             {{tool("contrast"), 1.6}},
             {bright, dark, greyLevel},
             {contrasted(bright), contrasted(dark),
              mix(greyLevel, grey(tool.contrasted(greyLevel[0], 1.6)), kGreyMask)}},
            {"hue",
             {{tool("hue"), 20.0}},
             {target, tool.offTarget(0, 0.05, 2), tool.offTarget(60, 0.3, 0.18), grey(0.5)},
             {tool.offTarget(20, 0.4, 0.18), tool.offTarget(20, 0.05, 2), tool.offTarget(60, 0.3, 0.18), grey(0.5)}},
        });
    }
}

TEST_F(SkyAndFoliage, TargetHuesAWholeTurnApartSelectTheSameColours) {
    const Frame source = rampsAndGreys();
    for (const auto& [tool, hue] : {std::pair{kSectors[0], 0.0}, std::pair{kSectors[1], -180.0}}) {
        SCOPED_TRACE(tool.prefix);
        runAlone(tool.prefix);
        // Exposure and hue are moved so that the selection shows in the picture; at neutral, both
        // renders would match whatever was selected.
        instance.set({{tool("exposure"), 1.0}, {tool("hue"), 20.0}, {tool("target_hue"), hue}}).require("first");
        const Frame once = render(source);
        instance.set(tool("target_hue"), hue + 360).require("second");
        EXPECT_TRUE(framesNear(render(source), once, 1e-5));
    }
}

TEST_F(SkyAndFoliage, KeepGreysGrey) {
    const Frame greys = makeFrame(24, 1, [](int x, int) {
        // Black first, then steps a stop apart: x = 12 is 0.18 and x = 23 is 0.18 * 2^11, about
        // 369.
        const float level = x == 0 ? 0.0f : 0.18f * std::exp2(float(x) - 12);
        return Pixel{level, level, level, 1};
    });
    for (const Sector& tool : kSectors) {
        SCOPED_TRACE(tool.prefix);
        runAlone(tool.prefix);
        instance
            .set({{tool("exposure"), -2.0},
                  {tool("saturation"), 2.0},
                  {tool("depth"), 1.0},
                  {tool("hue"), 50.0},
                  {tool("contrast"), 1.6}})
            .require("settings");
        const Frame out = render(greys);
        for (const Pixel& p : out.pixels) {
            // Channels are compared with each other, not with the source, because contrast may
            // change a grey's level. The tolerance scales with the level, so a black result must
            // match exactly.
            EXPECT_NEAR(p[1], p[0], 1e-6 * std::abs(p[0]));
            EXPECT_NEAR(p[2], p[0], 1e-6 * std::abs(p[0]));
        }
    }
}

TEST_F(SkyAndFoliage, BlendAndSwitch) {
    for (const Sector& tool : kSectors) {
        SCOPED_TRACE(tool.prefix);
        runAlone(tool.prefix);
        // Depth and hue are away from neutral, so an unchanged picture has to come from the blend
        // or the switch.
        expectSourceWhenUnblendedOrOff(instance, tool.prefix, {{tool("depth"), 1.0}, {tool("hue"), 20.0}},
                                       opaque(noiseFrame(24, 8, -0.1f, 2)));
    }
}

TEST_F(SkyAndFoliage, AreContinuousAcrossTheSeamOfTheHueCircle) {
    // Targets 10° to either side of 0° put the seam inside the selection, where a hue difference
    // that failed to wrap would show as a jump.
    for (const auto& [tool, hue] : {std::pair{kSectors[0], 10.0}, std::pair{kSectors[1], -10.0}}) {
        SCOPED_TRACE(tool.prefix);
        runAlone(tool.prefix);
        instance
            .set({{tool("target_hue"), hue},
                  {tool("exposure"), 2.0},
                  {tool("saturation"), 2.0},
                  {tool("depth"), 0.5},
                  {tool("hue"), -50.0},
                  {tool("contrast"), 1.6},
                  {tool("falloff"), 1.0}})
            .require("settings");
        expectNoJumpAroundTheHueCircle({0.1f, 0.5f});
    }
}

// Only finiteness is asked for here; the cases above check the values.
TEST_F(SkyAndFoliage, StayFiniteOverEverySlider) {
    for (const Sector& tool : kSectors) {
        runAlone(tool.prefix);
        expectFiniteOverEverySlider(instance, tool.prefix, rampsAndGreys());
    }
}

}  // namespace
}  // namespace vl::test

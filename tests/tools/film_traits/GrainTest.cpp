/*
 * Measures the grain from rendered frames instead of predicting each pixel: the logarithm of
 * output over input is the noise, and its largest size over a frame gives the standard deviation.
 * The fixture sets the blur to 0 and the blend to 1, which those measurements need, and edits stay
 * on the instance from one render to the next within a test. Other tests compare channel ratios,
 * patterns at different times and seeds, and areas or settings that must leave the picture alone.
 */
#include <cmath>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

/// The largest quantile that the noise draws, in standard deviations.
constexpr double kTail = 2.5758;

struct Grain : ToolTest {
    // Without softness the blur leaves the grain as drawn.
    Grain() {
        runAlone("gr_");
        instance.set({{"gr_blur", 0.0}, {"gr_blend", 1.0}}).require("grain settings");
    }

    /// Each channel's largest |log10(out / in)| over the frame, which is the tail quantile times its σ.
    std::array<double, 3> largestNoise(const Frame& source, const host::Instance::Edits& edits) {
        instance.set(edits).require("grain settings");
        const Frame frame = render(source);
        std::array<double, 3> largest{};
        for (size_t i = 0; i < frame.pixels.size(); ++i) {
            for (int c = 0; c < 3; ++c) {
                const double noise = std::log10(double(frame.pixels[i][c]) / source.pixels[i][c]);
                largest[c] = std::max(largest[c], std::abs(noise));
            }
        }
        return largest;
    }
};

// A ramp from 0.05 to just under 0.95, so largestNoise never divides by 0.
Frame greys(int width, int height) {
    return makeFrame(width, height, [&](int x, int y) {
        const float grey = 0.05f + 0.9f * float(x + y * width) / float(width * height);
        return Pixel{grey, grey, grey, 1};
    });
}

TEST_F(Grain, SigmaFollowsTheGaugeAndTheFrameWidth) {
    const std::pair<const char*, double> gauges[] = {
        {"GRAIN_PRESET_IMAX", 70}, {"GRAIN_PRESET_35MM", 35}, {"GRAIN_PRESET_S35", 24}, {"GRAIN_PRESET_S16", 12.5}};
    for (const int width : {1920, 3840}) {
        const Frame source = greys(width, 2);
        for (const auto& [preset, gauge] : gauges) {
            for (const double strength : {0.6, 2.0}) {
                // The grain grows with strength and frame width and shrinks with the gauge: IMAX
                // at strength 0.6 and width 1920 gives 0.12 · 0.6 · 0.5 · 0.5 = 0.018.
                const double sigma = 0.12 * strength * (width / 3840.0) * 35 / gauge;
                const auto largest = largestNoise(
                    source, {{"gr_preset", preset}, {"gr_mode", "GRAIN_MODE_MONO"}, {"gr_strength", strength}});
                // Holds only if some pixel draws a value at the tail, so the frame needs thousands
                // of pixels; the narrower one has 3840.
                EXPECT_NEAR(largest[1], kTail * sigma, 2e-4 * sigma) << preset << " at width " << width;
            }
        }
    }
}

TEST_F(Grain, ColourGrainIsStrongerInBlueAndMixesTowardsItsMean) {
    const Frame source = greys(2000, 2);
    // There is no gauge factor here, which amounts to a gauge of 35. The result is 0.09375, and
    // blue is expected at 2.5 times that.
    const double sigma = 0.12 * 1.5 * (2000 / 3840.0);
    const auto largest = largestNoise(
        source,
        {{"gr_mode", "GRAIN_MODE_COLOR"}, {"gr_strength", 1.5}, {"gr_blue_strength", 2.5}, {"gr_saturation", 1.0}});
    EXPECT_NEAR(largest[0], kTail * sigma, 2e-4 * sigma);
    EXPECT_NEAR(largest[1], kTail * sigma, 2e-4 * sigma);
    EXPECT_NEAR(largest[2], kTail * sigma * 2.5, 5e-4 * sigma);

    // At saturation 0 every channel gets the mean of the three draws: the grain is grey, though coloured in kind.
    instance.set("gr_saturation", 0.0).require("saturation");
    const Frame colour = opaque(noiseFrame(64, 32, 0.01f, 4));
    const Frame frame = render(colour);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const Pixel &in = colour.pixels[i], &out = frame.pixels[i];
        // Equal ratios of output to input mean that the channels received the same noise, even
        // though their source values differ.
        ASSERT_NEAR(out[0] / in[0], out[2] / in[2], 1e-5 * out[0] / in[0]) << i;
        ASSERT_NEAR(out[1] / in[1], out[2] / in[2], 1e-5 * out[1] / in[1]) << i;
    }
    // An unchanged frame would also pass the ratio checks, so this makes sure that grain was
    // added.
    EXPECT_FALSE(framesNear(frame, colour, 1e-3));
}

TEST_F(Grain, MonochromeGrainKeepsEachPixelsChannelRatiosThroughTheSoftness) {
    // A flat colour, wide enough for the softness blur to reach neighbours.
    const Frame flat(1024, 8, {0.2f, 0.5f, 1.5f, 1});
    // The small gauge and high strength give a σ of about 0.18 before the blur, enough to stay
    // visible after softening.
    instance
        .set(
            {{"gr_mode", "GRAIN_MODE_MONO"}, {"gr_preset", "GRAIN_PRESET_S16"}, {"gr_strength", 2.0}, {"gr_blur", 2.0}})
        .require("grain settings");
    const Frame frame = render(flat);
    for (const Pixel& p : frame.pixels) {
        ASSERT_NEAR(p[0] / p[2], 0.2 / 1.5, 1e-5);
        ASSERT_NEAR(p[1] / p[2], 0.5 / 1.5, 1e-5);
    }
    EXPECT_FALSE(framesNear(frame, flat, 1e-3));
}

TEST_F(Grain, ABlackAndWhiteFilmModeGetsMonochromeGrain) {
    const Frame source = opaque(noiseFrame(48, 24, 0.05f, 2));
    instance.set({{"fm_enable", 1}, {"fm_preset", "FM_PRESET_BLACK_AND_WHITE"}, {"gr_strength", 2.0}})
        .require("film mode");
    instance.set("gr_mode", "GRAIN_MODE_MONO").require("mono");
    const Frame mono = render(source);
    instance.set("gr_mode", "GRAIN_MODE_COLOR").require("colour");
    // Exact equality shows that the black-and-white mode overrides the colour setting, down to the
    // pattern.
    EXPECT_EQ(render(source), mono);

    instance.set("fm_preset", "FM_PRESET_TWO_STRIP").require("two strip");
    const Frame colourGrain = render(source);
    instance.set("gr_mode", "GRAIN_MODE_MONO").require("mono");
    EXPECT_FALSE(framesNear(render(source), colourGrain, 1e-3)) << "a colour film mode keeps colour grain";
}

/// Each pixel's green noise in its own standard deviations: the pattern, whatever the grain's size.
std::vector<double> patternOf(const Frame& source, const Frame& grained, double sigma) {
    std::vector<double> pattern;
    for (size_t i = 0; i < source.pixels.size(); ++i) {
        pattern.push_back(std::log10(double(grained.pixels[i][1]) / source.pixels[i][1]) / sigma);
    }
    return pattern;
}

TEST_F(Grain, TheSameTimeGivesTheSameGrainAndEverythingThatSeedsItAnother) {
    const Frame source = opaque(noiseFrame(40, 20, 0.05f, 2));
    instance.set({{"gr_mode", "GRAIN_MODE_MONO"}, {"gr_strength", 2.0}}).require("grain settings");
    const Frame first = render(source, 12);
    EXPECT_EQ(render(source, 12), first);
    EXPECT_NE(render(source, 13), first);

    const double sigma = 0.12 * 2 * 40 / 3840;
    const auto pattern = patternOf(source, first, sigma);
    // Each entry has the σ expected after its change. Blue strength leaves green's σ alone, so a
    // difference in the green pattern can only come from other draws.
    const std::tuple<const char*, double, double> seeds[] = {{"gr_strength", 1.99, sigma * 1.99 / 2},
                                                             {"gr_blue_strength", 2.01, sigma}};
    for (const auto& [name, value, newSigma] : seeds) {
        // The old value is put back at the end of each round, so that one parameter at a time
        // differs from the first render.
        const host::Value before = instance.value(name);
        instance.set(name, value).require(name);
        const auto other = patternOf(source, render(source, 12), newSigma);
        int same = 0;
        // Counts pixels whose normalised noise is unchanged. A few of the 800 may agree by chance,
        // hence a bound of 20 and not 0.
        for (size_t i = 0; i < pattern.size(); ++i) same += std::abs(other[i] - pattern[i]) < 1e-3;
        EXPECT_LT(same, 20) << name << " leaves the pattern as it was";
        instance.set(name, before).require(name);
    }
}

TEST_F(Grain, NoStrengthLeavesThePictureAndBlackStaysBlack) {
    const Frame source = opaque(noiseFrame(40, 20, -0.5f, 3));
    instance.set("gr_strength", 0.0).require("no strength");
    const Frame frame = render(source);
    for (size_t i = 0; i < source.pixels.size(); ++i) {
        // Even without strength the tool cuts negative values to 0, so the source is compared
        // after the same cut.
        for (int c = 0; c < 3; ++c) ASSERT_EQ(frame.pixels[i][c], std::max(source.pixels[i][c], 0.0f)) << i;
    }

    const Frame black(40, 20, {0, 0, 0, 1});
    instance.set({{"gr_strength", 2.0}, {"gr_blue_strength", 3.0}, {"gr_blur", 2.0}}).require("strong grain");
    // The grain acts as a factor on the pixel, and 0 times any finite factor is 0, even with
    // strong settings and blur.
    EXPECT_EQ(render(black), black);
}

TEST_F(Grain, BarsAreUntouched) {
    const Frame source = opaque(noiseFrame(48, 24, 0.1f, 1));
    instance.set({{"adv_use_timeline_aspect_ratio", 0}, {"adv_aspect_ratio_override", 1.0}, {"gr_strength", 2.0}})
        .require("pillarbox");
    const Frame frame = render(source);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 48; ++x) {
            // An aspect of 1.0 in 48 x 24 leaves a picture 24 columns wide, columns 12 to 35. The
            // comparison works both ways: bars must match and every picture pixel must change.
            const bool bar = x < 12 || x > 35;
            EXPECT_EQ(frame.at(x, y) == source.at(x, y), bar) << x << ", " << y;
        }
    }
}

TEST_F(Grain, BlendZeroSwitchedOffOrSpatiallyBypassedGivesTheInput) {
    const Frame source = opaque(noiseFrame(48, 24, 0.1f, 1));
    expectSourceWhenUnblendedOrOff(instance, "gr_", {{"gr_strength", 2.0}, {"gr_blur", 2.0}}, source);
    // The tool is switched on again here, so that only the spatial bypass can account for an
    // unchanged frame.
    instance.set({{"gr_enable", 1}, {"spatial_bypass", 1}}).require("spatial bypass");
    EXPECT_EQ(render(source), source);
}

TEST_F(Grain, EverySliderGivesFinitePixels) { expectFiniteOverEverySlider(instance, "gr_", rampsAndGreys()); }

}  // namespace
}  // namespace vl::test

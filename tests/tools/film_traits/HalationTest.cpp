/*
 * Checks the rendered glow against a model computed here in double precision. The model blurs one
 * colour channel, spreads it over all three in a hue-dependent colour, then applies the inverse of
 * the same mixing, so a pixel whose blur equals itself comes back unchanged. The first test
 * compares columns around a vertical edge with that model. Later tests rely on that identity for
 * flat frames and zero width, or demand exact equality where the effect must not act.
 */
#include <cmath>
#include <numbers>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

constexpr double pi = std::numbers::pi;

Pixel pixelOf(const reference::Vec& v) { return {float(v[0]), float(v[1]), float(v[2]), 1}; }
reference::Vec rgbOf(const Pixel& p) { return {p[0], p[1], p[2]}; }

struct Halation : ToolTest {
    Halation() { runAlone("ha_"); }
};

/// Hexcone HSV at value 1, the hue in degrees.
reference::Vec hsvColour(double hue, double saturation) {
    // The double fmod brings a negative hue into the range 0 to 360. Hue 104 gives sector 1.733
    // and x 0.267, hence the second entry, {0.267, 1, 0}.
    const double sector = std::fmod(std::fmod(hue, 360) + 360, 360) / 60;
    const double x = 1 - std::abs(std::fmod(sector, 2) - 1);
    const reference::Vec full[] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    const reference::Vec& rgb = full[std::min(int(sector), 5)];
    // Saturation mixes from white towards the pure colour, so the largest channel stays 1 whatever
    // the saturation.
    return {1 - saturation + saturation * rgb[0], 1 - saturation + saturation * rgb[1],
            1 - saturation + saturation * rgb[2]};
}

/// The glow added to `pixel` from `blurred`, for BT.709, where the reference hue is 4 degrees.
reference::Vec halation(const reference::Vec& pixel, const reference::Vec& blurred, double intensity, double hue,
                        double saturation) {
    // Each unit of intensity is 8 stops: 0 gives 1/512, 1 gives 0.5 and 2 gives 128. Zero
    // intensity therefore still leaves a faint glow.
    const double gain = std::exp2(-9 + 8 * std::clamp(intensity, 0.0, 2.0));
    const double base = std::fmod(std::fmod(hue + 4, 360) + 360, 360);
    const reference::Vec colour = hsvColour(base, saturation);
    // Picks a channel that is largest in the colour, so colour[channel] is 1 and the divisor below
    // is 1 + gain. Hues 0, 100 and -150 become 4, 104 and 214, which select red, green and blue.
    const int channel = base <= 60 ? 0 : base <= 180 ? 1 : base <= 300 ? 2 : 0;
    // M = I + g fᵀ, and M⁻¹ = I − g fᵀ / (1 + g_f).
    reference::Vec glow, out;
    for (int c = 0; c < 3; ++c) glow[c] = pixel[c] + blurred[channel] * gain * colour[c];
    // Needs its own loop: glow[channel] enters all three results, so it must be complete before
    // the first is computed.
    for (int c = 0; c < 3; ++c) out[c] = glow[c] - gain * colour[c] * glow[channel] / (1 + gain * colour[channel]);
    return out;
}

TEST_F(Halation, AnEdgeGlowsWithTheBlurOfItsHalationChannel) {
    // Super 16 at twice the blur width: a Gaussian of 0.0112 quarter widths, 1.43 pixels on a frame 512 wide.
    const int width = 512;
    const reference::Vec dark{0.1, 0.1, 0.1}, bright{2, 1.5, 1};
    const Frame source = makeFrame(width, 4, [&](int x, int) { return pixelOf(x < width / 2 ? dark : bright); });
    const double radius = 0.0112 * width / 4;
    const auto blurredAt = [&](int x) {
        reference::Vec sum{};
        double weights = 0;
        // The source is constant down each column, so a blur along x is enough. The radius of
        // 1.4336 reaches int(4.3) = 4 pixels, so columns 252 to 259 mix both sides, while the
        // outer ones of the 16 compared see a single colour.
        for (int o = -int(3 * radius); o <= int(3 * radius); ++o) {
            const double w = std::exp(-o * o / (3.5 * radius * radius));
            const reference::Vec& v = x + o < width / 2 ? dark : bright;
            for (int c = 0; c < 3; ++c) sum[c] += w * v[c];
            weights += w;
        }
        for (double& c : sum) c /= weights;
        return sum;
    };

    instance.set({{"ha_preset", "HA_PRESET_S16"}, {"ha_blur_amt", 2.0}}).require("halation width");
    const std::tuple<double, double, double> settings[] = {{2, 0, 0},        {2, 0, 1},  {1, 0, 0.5}, {0.5, 100, 1},
                                                           {1.5, -150, 0.8}, {1, 80, 1}, {0, 0, 1}};
    for (const auto& [intensity, hue, saturation] : settings) {
        instance.set({{"ha_intensity", intensity}, {"ha_hue", hue}, {"ha_sat", saturation}}).require("halation");
        const Frame frame = render(source);
        for (int x = width / 2 - 8; x < width / 2 + 8; ++x) {
            const reference::Vec expected = halation(rgbOf(source.at(x, 1)), blurredAt(x), intensity, hue, saturation);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(frame.at(x, 1)[c], expected[c], 2e-6 * std::max(1.0, std::abs(expected[c])))
                    << "intensity " << intensity << ", hue " << hue << ", column " << x << ", channel " << c;
            }
            if (intensity == 2 && saturation == 0) {
                // The gain is 128 in every channel, and red is the halation channel: it becomes (own + 128 b) / 129.
                EXPECT_NEAR(frame.at(x, 1)[0], (source.at(x, 1)[0] + 128 * blurredAt(x)[0]) / 129, 2e-6) << x;
            }
        }
    }
}

TEST_F(Halation, AFlatFrameStaysFlatAndNoWidthGivesTheInput) {
    const Frame flat(96, 8, {0.3f, 0.7f, 1.2f, 1});
    instance.set({{"ha_preset", "HA_PRESET_S16"}, {"ha_blur_amt", 2.0}}).require("halation width");
    for (const double intensity : {0.0, 1.0, 2.0}) {
        for (const double hue : {0.0, 120.0, -120.0}) {
            instance.set({{"ha_intensity", intensity}, {"ha_hue", hue}}).require("halation");
            EXPECT_TRUE(framesNear(render(flat), flat, 1e-6)) << intensity << ", " << hue;
        }
    }
    // The last pass of the loop leaves intensity 2 and hue -120 set, so the noise is rendered at
    // the gain of 128 and the zero width has to cancel it.
    const Frame source = opaque(noiseFrame(96, 8, 0, 3));
    instance.set("ha_blur_amt", 0.0).require("no width");
    EXPECT_TRUE(framesNear(render(source), source, 1e-6));
}

TEST_F(Halation, BarsAreUntouchedAndOffOrSpatiallyBypassedGivesTheInput) {
    const Frame source = opaque(noiseFrame(256, 24, 0, 4));
    instance
        .set({{"ha_preset", "HA_PRESET_S16"},
              {"ha_blur_amt", 2.0},
              {"ha_intensity", 2.0},
              {"adv_use_timeline_aspect_ratio", 0},
              {"adv_aspect_ratio_override", 16.0}})
        .require("letterboxed halation");
    const Frame frame = render(source);
    for (int y = 0; y < 24; ++y) {
        const bool bar = y < 4 || y > 19;  // 256 / 16 rows of picture, in the middle
        int same = 0;
        // Counts exact matches. A picture row may keep a few pixels by chance, hence the limit of
        // 16 in 256, but a bar row must keep them all.
        for (int x = 0; x < 256; ++x) same += frame.at(x, y) == source.at(x, y);
        EXPECT_TRUE(bar ? same == 256 : same < 16) << same << " pixels of row " << y << " are unchanged";
    }

    instance.set("ha_enable", 0).require("off");
    EXPECT_EQ(render(source), source);
    // Switching the tool on again leaves the bypass as the sole reason for an unchanged frame.
    instance.set({{"ha_enable", 1}, {"spatial_bypass", 1}}).require("spatial bypass");
    EXPECT_EQ(render(source), source);
}

TEST_F(Halation, EverySliderGivesFinitePixels) { expectFiniteOverEverySlider(instance, "ha_", rampsAndGreys()); }

}  // namespace
}  // namespace vl::test

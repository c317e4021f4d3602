// Highlight tone, against its definition worked out here in double precision.
#include <cmath>

#include "kernels/common/param_structs.h"
#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

/// The fully saturated colour of a hexcone hue in degrees.
Vec hueColour(double degrees) {
    // std::fmod keeps the sign of its first argument, so adding 360 and wrapping again brings
    // negative hues into range. A hue of −150 becomes 210, which is sector 3.5 with x = 0.5, and
    // gives (0, 0.5, 1).
    const double sector = std::fmod(std::fmod(degrees, 360) + 360, 360) / 60;
    const double x = 1 - std::abs(std::fmod(sector, 2) - 1);
    const Vec sectors[] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    return sectors[int(sector) % 6];
}

// The inverse of hueColour for saturated colours: (1, 0.56667, 0) gives 34. The channels must not
// all be equal, since the spread is a divisor. Scaling them by a positive factor or shifting them
// all by one amount leaves the hue unchanged, so they need not lie between 0 and 1.
double hexconeHueDegrees(const Vec& rgb) {
    const double top = std::max({rgb[0], rgb[1], rgb[2]}), spread = top - std::min({rgb[0], rgb[1], rgb[2]});
    const double sector = top == rgb[0]   ? std::fmod((rgb[1] - rgb[2]) / spread + 6, 6)
                          : top == rgb[1] ? (rgb[2] - rgb[0]) / spread + 2
                                          : (rgb[0] - rgb[1]) / spread + 4;
    return sector * 60;
}

// The cases override these members with designated initialisers, which must follow the order of
// declaration.
struct Tone {
    double strength = 0.4, hue = 34, threshold = 3, falloff = 6, blend = 1;
    primaries_e primaries = PRIMARIES_REC709;

    host::Instance::Edits edits() const {
        // Every setting is written, even at its default, so that a case in a loop can't inherit a
        // value from the one before. The primaries are chosen by name, which needs the gamut table
        // to be in the order of primaries_e.
        return {{"ht_strength", strength},
                {"ht_hue", hue},
                {"ht_highlight_threshold", threshold},
                {"ht_highlight_falloff", falloff},
                {"ht_blend", blend},
                {"ht_enable", true},
                {"cs_primaries", reference::gamuts()[primaries].name}};
    }

    /// The gain of a pixel with the whole effect, before its mean is restored.
    Vec gain() const {
        double hue = this->hue;
        if (primaries != PRIMARIES_REC709) {
            const auto &from = reference::gamuts()[PRIMARIES_REC709], &to = reference::gamuts()[primaries];
            // The hue names a Rec.709 colour. For other primaries that colour goes through XYZ, is
            // adapted to the new white, and has its hue read again in the working primaries.
            const Vec xyz = reference::bradford(reference::times(from.toXYZ, hueColour(hue)), from.white, to.white);
            hue = hexconeHueDegrees(reference::solve(to.toXYZ, xyz));
        }
        // The half turn comes after the conversion, so the opposite hue is the opposite within the
        // working primaries. With strength −0.4 and hue 34 the tint is that of 214 degrees, (0,
        // 0.43333, 1), and the gain is (0.6, 0.77333, 1).
        const Vec tint = hueColour(strength < 0 ? hue + 180 : hue);
        Vec g;
        for (int c = 0; c < 3; ++c) g[c] = 1 + std::abs(strength) * (tint[c] - 1);
        return g;
    }

    Vec toned(const Vec& input) const {
        const Vec c = reference::compressGamut(input);  // Which runs whenever highlight tone does.
        const double mean = (c[0] + c[1] + c[2]) / 3;
        double mask = 0;
        // The ramp is centred on the threshold in stops: 3 ± 3 stops around mid grey runs from
        // 0.18 to 11.52.
        const double low = 0.18 * std::exp2(threshold - falloff / 2), high = 0.18 * std::exp2(threshold + falloff / 2);
        // The comparison is strict, so with no falloff a mean equal to the threshold gets no
        // effect. The high > low test below then also keeps the logarithm of 1 out of the divisor.
        if (mean > high) {
            mask = 1;
        } else if (mean >= low && high > low) {
            // The position on the ramp in stops, eased with zero slope at both ends. A mean of
            // 1.44 gives log2(8) / log2(64) = 0.5, and a mask of 0.125 × (0.5 × (3 − 15) + 10) =
            // 0.5.
            const double a = std::log2(mean / low) / std::log2(high / low);
            mask = a * a * a * (a * (6 * a - 15) + 10);
        }
        const Vec g = gain();
        Vec result;
        const double after = (c[0] * g[0] + c[1] * g[1] + c[2] * g[2]) / 3;
        for (int i = 0; i < 3; ++i) {
            // Rescaling restores the mean that the gain lowered, so any mix of c and full has that
            // mean too. Negative channels can bring the mean after the gain to zero or below,
            // where the ratio would divide by zero or flip signs, so there the gain is used alone.
            const double full = after > 0 ? c[i] * g[i] * mean / after : c[i] * g[i];
            result[i] = c[i] + (full - c[i]) * blend * mask;
        }
        return result;
    }
};

void expectToned(const Frame& actual, const Frame& source, const Tone& tone) {
    for (int x = 0; x < source.width; ++x) {
        const Pixel& in = source.at(x, 0);
        const Vec expected = tone.toned({in[0], in[1], in[2]});
        for (int c = 0; c < 3; ++c) {
            // The tolerance is absolute up to 1 and relative above it, as the inputs reach 100.
            EXPECT_NEAR(actual.at(x, 0)[c], expected[c], 1e-5 * std::max(1.0, std::abs(expected[c])))
                << "channel " << c << " of (" << in[0] << ", " << in[1] << ", " << in[2] << ")";
        }
    }
}

using HighlightTone = ToolTest;

TEST_F(HighlightTone, GivesTheWorkedValues) {
    // The gains of a whole effect, before the mean is restored: warm by default, and towards the opposite hue.
    const Vec warm{1, 0.82667, 0.6}, cool{0.6, 0.77333, 1.0};
    // On a grey, restoring the mean amounts to dividing the gain by its own mean: 1 / 0.80889 =
    // 1.23626 for red in the warm case. The share is the mask.
    const auto kept = [](const Vec& gain, double share) {
        const double mean = (gain[0] + gain[1] + gain[2]) / 3;
        Vec factor;
        for (int c = 0; c < 3; ++c) factor[c] = 1 + share * (gain[c] / mean - 1);
        return factor;
    };
    struct Case {
        Tone tone;
        float grey;
        Vec factor;
    };
    // The greys 0.18 and 11.52 sit at the ends of the default ramp, where the easing is flat, so
    // float rounding to either side hardly matters.
    const Case cases[] = {
        {{}, 11.52f, {1.23626, 1.02198, 0.74176}},  // 6 stops above mid grey
        {{}, 40, kept(warm, 1)},
        {{}, 1.44f, kept(warm, 0.5)},  // half the effect at 3 stops
        {{}, 0.18f, {1, 1, 1}},
        {{}, 0.01f, {1, 1, 1}},
        {{.strength = -0.4}, 20, kept(cool, 1)},
    };
    for (const Case& c : cases) {
        instance.set(c.tone.edits()).require("tone");
        const Pixel out = render(Frame(1, 1, grey(c.grey))).at(0, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i] / c.grey, c.factor[i], 1e-5) << c.grey << ", strength " << c.tone.strength << ": " << i;
    }
}

TEST_F(HighlightTone, FollowsItsDefinition) {
    const Frame source = row({grey(0.3f),
                              grey(0.9f),
                              grey(3),
                              grey(8),
                              grey(100),
                              {2, 10, 30, 1},
                              {5, 0.5f, 0.2f, 1},
                              {1, 1.2f, 4, 1},
                              {-0.5f, 2, 12, 1}});
    struct Case {
        const char* what;
        Tone tone;
    };
    // The narrow ramp spans only 0.30 to 0.43, so the grey of 0.3 lies just below it and the other
    // greys above.
    const Case cases[] = {
        {"the defaults", {}},
        {"towards the opposite hue", {.strength = -0.4}},
        {"a stronger tint of another hue", {.strength = 0.8, .hue = -150}},
        {"a narrow ramp", {.threshold = 1, .falloff = 0.5}},
        {"half blended", {.blend = 0.5}},
        {"its hue kept among Rec.709 colours in BT.2020 primaries", {.primaries = PRIMARIES_REC2020}},
        {"the opposite hue in ACES primaries", {.strength = -0.6, .hue = 100, .primaries = PRIMARIES_AP0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        instance.set(c.tone.edits()).require(c.what);
        expectToned(render(source), source, c.tone);
    }
}

TEST_F(HighlightTone, NoStrengthOrNoBlendLeavesTheInputToTheGamutCompressor) {
    const Frame source = rampsAndGreys();
    for (const auto& [strength, blend] : {std::pair{0.0, 1.0}, {0.6, 0.0}}) {
        // A threshold of 0 puts the ramp from 0.0225 to 1.44, where much of an ordinary picture
        // would be toned if a zero strength or blend were not honoured.
        instance.set(Tone{.strength = strength, .threshold = 0, .blend = blend}.edits()).require("tone");
        const Frame out = render(source);
        for (size_t i = 0; i < source.pixels.size(); ++i) {
            const Vec expected = reference::compressGamut(rgbOf(source.pixels[i]));
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(out.pixels[i][c], expected[c], 1e-5 * std::max(1.0, std::abs(expected[c]))) << i;
        }
    }
}

TEST_F(HighlightTone, WithoutFalloffTheRampIsAStepThatStartsAboveTheThreshold) {
    // 1.44 is 3 stops above mid grey, and the mean of three equal channels is exactly their value.
    const Tone step{.threshold = 3, .falloff = 0};
    instance.set(step.edits()).require("step");
    // The floats next to the threshold on either side, to pin the step to a single value.
    const float above = std::nextafter(1.44f, 2.0f), below = std::nextafter(1.44f, 0.0f);
    const Frame out = render(row({grey(below), grey(1.44f), grey(above), grey(5)}));
    // The default tone serves here because gain() reads neither the threshold nor the falloff, the
    // only members that step sets.
    const Vec full = Tone{}.gain();
    const double mean = (full[0] + full[1] + full[2]) / 3;
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(out.at(0, 0)[c], below);
        EXPECT_FLOAT_EQ(out.at(1, 0)[c], 1.44f) << "the threshold itself is left alone";
        EXPECT_NEAR(out.at(2, 0)[c], above * full[c] / mean, 1e-5);
        EXPECT_NEAR(out.at(3, 0)[c], 5 * full[c] / mean, 5e-5);
    }
}

TEST_F(HighlightTone, EverySliderGivesFinitePixels) {
    // The fixture is plain ToolTest, so the edits are what switch the tool on before the sweep.
    instance.set(Tone{}.edits()).require("defaults");
    expectFiniteOverEverySlider(instance, "ht_", rampsAndGreys());
}

}  // namespace
}  // namespace vl::test

/*
 * Checks a tool that mixes each channel with a silver layer, a power of the sum of all three
 * channels, and then rescales so that mid grey keeps its value. The expected pixels come from
 * bleached, which works the same mix out in double precision. Further tests cover cases with a
 * simpler answer: neutrals at unit gamma, no amount, and the tool switched off.
 */
#include <cmath>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

struct BleachBypass : ToolTest {
    BleachBypass() { runAlone("bb_"); }
};

/// Colours of every kind, negative ones among them, with exact greys at black, mid grey and white.
Frame colours() {
    // The order matters: a test below looks up black and mid grey by their position in the first
    // row.
    return rampsAndGreysWith({{0, 0, 0, 1},
                              {0.18f, 0.18f, 0.18f, 1},
                              {1, 1, 1, 1},
                              {-0.2f, 0.1f, 0.05f, 1},
                              {-0.3f, -0.2f, -0.1f, 1},
                              {40, 2, 0.5f, 1}});
}

/// The silver layer in double precision.
Pixel bleached(const Pixel& in, double gamma, double amount) {
    const auto bypass = [&](double r, double g, double b, int channel) {
        const double sum = r + g + b;
        // A fractional power of a negative number is NaN, so the power is taken of the magnitude
        // and the sign put back: (−0.3, −0.2, −0.1) at gamma 2 gives −0.36.
        const double silver = std::copysign(std::pow(std::abs(sum), gamma), sum);
        return (channel == 0 ? r : channel == 1 ? g : b) * (1 - amount) + silver * amount;
    };
    Pixel out = in;
    // At gamma 2 and amount 0.333, mid grey mixes to 0.18 × 0.667 + 0.54² × 0.333 = 0.21716, so
    // every result is scaled by about 0.829.
    for (int c = 0; c < 3; ++c) out[c] = float(bypass(in[0], in[1], in[2], c) * 0.18 / bypass(0.18, 0.18, 0.18, c));
    return out;
}

TEST_F(BleachBypass, MixesInTheSilverLayerAndKeepsMidGrey) {
    const Frame source = colours();
    const std::pair<double, double> settings[] = {{1.1, 0.08}, {2, 0.333}, {1, 0.2}, {1.5, 0.01}};
    for (const auto& [gamma, amount] : settings) {
        SCOPED_TRACE(testing::Message() << "gamma " << gamma << ", amount " << amount);
        instance.set({{"bb_bleach_gamma", gamma}, {"bb_bleach_bypass_blend", amount}}).require("settings");
        const Frame out = render(source);

        Frame expected = source;
        for (Pixel& p : expected.pixels) p = bleached(p, gamma, amount);
        EXPECT_TRUE(framesNear(out, expected, 2e-6));
        EXPECT_EQ(out.at(1, 0), source.at(1, 0)) << "black";
        EXPECT_NEAR(out.at(2, 0)[1], 0.18f, 1e-7) << "mid grey";
    }
}

// A grey v mixes to v (1 + 2 × amount), and mid grey has the same factor, so the rescaling cancels
// it.
TEST_F(BleachBypass, AtUnitContrastEveryNeutralKeepsItsValue) {
    instance.set({{"bb_bleach_gamma", 1.0}, {"bb_bleach_bypass_blend", 0.333}}).require("settings");
    const Frame source = rampsAndGreys();
    const Frame out = render(source);
    for (int x = 0; x < source.width; ++x) {
        const Pixel& grey = source.at(x, source.height - 1);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.at(x, source.height - 1)[c], grey[c], 1e-6 * grey[c]) << x;
    }
}

TEST_F(BleachBypass, NoAmountOrSwitchedOffGivesTheInputExactly) {
    const Frame source = colours();
    instance.set({{"bb_bleach_gamma", 2.0}, {"bb_bleach_bypass_blend", 0.0}}).require("no amount");
    EXPECT_EQ(render(source), source);
    // The amount is raised again, so that only the switch can be what keeps the picture unchanged.
    instance.set({{"bb_bleach_bypass_blend", 0.333}, {"bb_enable", false}}).require("off");
    EXPECT_EQ(render(source), source);
}

TEST_F(BleachBypass, StaysFiniteOverEverySlider) { expectFiniteOverEverySlider(instance, "bb_", colours()); }

}  // namespace
}  // namespace vl::test

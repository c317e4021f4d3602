/*
 * Compares the film modes with small formulas on the channels: two black-and-white modes as
 * weighted sums, and two-strip as blue moved towards green. Each case sets the preset and blend on
 * the instance, renders the shared colours and applies the formula to the same source. The
 * remaining tests ask for an exact copy when nothing should act, and for finite pixels over the
 * sliders.
 */
#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

struct FilmMode : ToolTest {
    FilmMode() { runAlone("fm_"); }
};

Frame colours() {
    return rampsAndGreysWith({{1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {-0.5f, 2, 0.25f, 1}});
}

TEST_F(FilmMode, EachModeWeighsOrMovesTheChannels) {
    struct Case {
        const char* preset;
        double blend;
        std::function<Pixel(const Pixel&)> expected;
    };
    // Each set of weights sums to 1, as in 0.03 + 0.5 + 0.47, so white and greys keep their level.
    const auto grey = [](double r, double g, double b) {
        return [=](const Pixel& p) {
            const auto y = float(r * p[0] + g * p[1] + b * p[2]);
            return Pixel{y, y, y, p[3]};
        };
    };
    // Blue covers the share `blend` of its way to green: at 0.3, the colour (-0.5, 2, 0.25) gets a
    // blue of 0.25 + 1.75 · 0.3 = 0.775.
    const auto twoStrip = [](double blend) {
        return [=](const Pixel& p) { return Pixel{p[0], p[1], float(p[2] + (p[1] - p[2]) * blend), p[3]}; };
    };
    const Case cases[] = {
        {"FM_PRESET_BLACK_AND_WHITE", 1, grey(0.3, 0.6, 0.1)},
        {"FM_PRESET_BLACK_AND_WHITE", 0.25, grey(0.3, 0.6, 0.1)},  // which the mode ignores
        {"FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC", 1, grey(0.03, 0.5, 0.47)},
        {"FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC", 0, grey(0.03, 0.5, 0.47)},
        {"FM_PRESET_TWO_STRIP", 1, twoStrip(1)},
        {"FM_PRESET_TWO_STRIP", 0.3, twoStrip(0.3)},
    };
    const Frame source = colours();
    for (const Case& mode : cases) {
        SCOPED_TRACE(testing::Message() << mode.preset << " at " << mode.blend);
        instance.set({{"fm_preset", mode.preset}, {"fm_blend", mode.blend}}).require("mode");
        Frame expected = source;
        for (Pixel& p : expected.pixels) p = mode.expected(p);
        const Frame out = render(source);
        EXPECT_TRUE(framesNear(out, expected, 1e-6));
        // White must survive bit for bit, which is stricter than the tolerance above.
        EXPECT_EQ(out.at(1, 0), source.at(1, 0)) << "white";
    }
}

TEST_F(FilmMode, NoModeNoBlendOrSwitchedOffGivesTheInputExactly) {
    const Frame source = colours();
    // The preset has to come first in each list, because the failure message reads edits[0] as a
    // string.
    const host::Instance::Edits cases[] = {
        {{"fm_preset", "FM_PRESET_NONE"}, {"fm_blend", 1.0}},
        {{"fm_preset", "FM_PRESET_TWO_STRIP"}, {"fm_blend", 0.0}},
        {{"fm_preset", "FM_PRESET_BLACK_AND_WHITE"}, {"fm_enable", false}},
    };
    for (const auto& edits : cases) {
        instance.set(edits).require("settings");
        EXPECT_EQ(render(source), source) << std::get<std::string>(edits[0].second);
    }
}

TEST_F(FilmMode, StaysFiniteOverEverySlider) {
    // Two-strip is the mode whose result depends on the blend, so sweeping that slider has an
    // effect.
    instance.set("fm_preset", "FM_PRESET_TWO_STRIP").require("mode");
    expectFiniteOverEverySlider(instance, "fm_", colours());
}

}  // namespace
}  // namespace vl::test

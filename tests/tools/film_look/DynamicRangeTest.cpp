// Dynamic range: its masks, their blur and the gains they steer.
#include <cmath>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

class DynamicRange : public ToolTest {
protected:
    DynamicRange() { instance.set("dr_enable", true).require("dynamic range"); }

    /// The value that a flat grey frame comes out with.
    float flat(double value) { return render(Frame(16, 9, grey(value))).at(8, 4)[0]; }
};

TEST_F(DynamicRange, AtItsDefaultsLeavesEveryPictureAlone) {
    const Frame source = opaque(noiseFrame(64, 36, -0.5f, 40));
    EXPECT_EQ(render(source), source);
}

TEST_F(DynamicRange, GivesTheWorkedValuesOnFlatFrames) {
    struct Case {
        host::Instance::Edits settings;
        double in, out;
    };
    const host::Instance::Edits shadows{{"dr_shadow_stops", 1.0}, {"dr_shadow_cutoff", -3.0}};
    const host::Instance::Edits highlights{{"dr_highlight_stops", -2.0}, {"dr_highlight_cutoff", 3.5}};
    const Case cases[] = {
        // The shadow ramp runs from 3.5 stops below mid grey, at full strength, to 0.5 below.
        {shadows, 0.01, 0.02},
        {shadows, 0.18 * std::exp2(-3.5), 0.18 * std::exp2(-2.5)},
        {shadows, 0.18 * std::exp2(-2), 0.18 * std::exp2(-1.5)},
        {shadows, 0.2, 0.2},
        // The highlight ramp runs from mid grey to 3 stops above it.
        {highlights, 1.44, 0.36},
        {highlights, 40, 10},
        {highlights, 0.18 * std::exp2(1.5), 0.18 * std::exp2(0.5)},
        {highlights, 0.18, 0.18},
        {highlights, 0.05, 0.05},
        {{{"dr_shadow_stops", 1.0}, {"dr_shadow_cutoff", -3.0}, {"dr_blend", 0.5}}, 0.01, 0.015},
        {{{"dr_shadow_stops", 1.5}, {"dr_highlight_stops", -1.0}, {"dr_blend", 0.0}}, 0.01, 0.01},
    };
    for (const Case& c : cases) {
        instance.set({{"dr_shadow_stops", 0.0}, {"dr_highlight_stops", 0.0}, {"dr_blend", 1.0}}).require("reset");
        instance.set(c.settings).require("settings");
        EXPECT_NEAR(flat(c.in), c.out, 1e-6 * std::max(1.0, c.out)) << c.settings[0].first << " on " << c.in;
    }
}

TEST_F(DynamicRange, TheMaskIsBlurredBeforeItSteersTheGain) {
    // Dark on the left, where the shadow mask is full, and mid grey on the right, where it is empty. The radius gives a
    // blur of 0.0375 × 2 × 64 = 4.8 pixels, which samples the full-resolution level.
    const int width = 64, height = 8;
    const Frame source = makeFrame(width, height, [](int x, int) { return grey(x < width / 2 ? 0.01 : 0.2); });
    instance.set({{"dr_shadow_stops", 1.0}, {"dr_shadow_cutoff", -3.0}, {"dr_radius", 2.0}}).require("settings");
    const Frame out = render(source);

    const double radius = 4.8;
    const int reach = int(3 * radius);
    const auto reflected = [&](int x) { return x < 0 ? -x : x >= width ? 2 * (width - 1) - x : x; };
    for (int x = 0; x < width; ++x) {
        double sum = 0, weights = 0;
        for (int offset = -reach; offset <= reach; ++offset) {
            const double weight = std::exp(-offset * offset / (3.5 * radius * radius));
            sum += weight * (reflected(x + offset) < width / 2);
            weights += weight;
        }
        const double expected = source.at(x, 0)[0] * std::exp2(sum / weights);
        for (int y = 0; y < height; ++y) {
            for (int c = 0; c < 3; ++c) ASSERT_NEAR(out.at(x, y)[c], expected, 1e-6) << x << ", " << y;
        }
    }
}

TEST_F(DynamicRange, TheFeatheringSliderIsKeptButChangesNothing) {
    const Frame source = opaque(noiseFrame(48, 27, 0, 3));
    instance.set({{"dr_shadow_stops", 1.2}, {"dr_highlight_stops", -1.5}, {"dr_mask_feathering_stops", 1.0}})
        .require("settings");
    const Frame narrow = render(source);
    EXPECT_NE(narrow, source);
    instance.set("dr_mask_feathering_stops", 6.0).require("feathering");
    EXPECT_EQ(render(source), narrow);
}

TEST_F(DynamicRange, BarsTheSpatialBypassAndLatticeFramesAreLeftAlone) {
    instance.set({{"dr_shadow_stops", 1.0}, {"dr_highlight_stops", -2.0}}).require("settings");
    instance.set({{"adv_use_timeline_aspect_ratio", false}, {"adv_aspect_ratio_override", 2.4}}).require("aspect");
    // A 64 × 36 frame at 2.4:1 has the rows 5 to 30 as its picture.
    const Frame source = opaque(noiseFrame(64, 36, 0, 3));
    const Frame out = render(source);
    for (int y = 0; y < source.height; ++y) {
        const bool bar = y < 5 || y > 30;
        int changed = 0;
        for (int x = 0; x < source.width; ++x) changed += out.at(x, y) != source.at(x, y);
        if (bar)
            EXPECT_EQ(changed, 0) << "row " << y;
        else
            EXPECT_GT(changed, 0) << "row " << y;
    }

    EXPECT_EQ(render(opaque(noiseFrame(200, 4, 0, 3))), opaque(noiseFrame(200, 4, 0, 3))) << "a lattice frame";
    instance.set("spatial_bypass", true).require("bypass");
    EXPECT_EQ(render(source), source);
}

TEST_F(DynamicRange, EverySliderGivesFinitePixels) {
    instance.set({{"dr_shadow_stops", 1.0}, {"dr_highlight_stops", -1.0}}).require("settings");
    expectFiniteOverEverySlider(instance, "dr_", rampsAndGreys());
}

}  // namespace
}  // namespace vl::test

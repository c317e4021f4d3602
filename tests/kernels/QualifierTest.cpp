/*
 * Evaluates the lum_qualifier header on the device and compares highlights, shadows and the bare
 * ramp with values worked out by hand. Inputs are kernel expressions built as strings, mostly
 * greys placed a number of stops from 0.18.
 */
#include <cmath>

#include "tests/kernels/GpuHarness.h"

namespace vl::test {
namespace {

// Each stop doubles the value: grey(1) is 0.36 and grey(-1) is 0.09.
std::string grey(double stops) { return "splat3(" + std::to_string(0.18 * std::exp2(stops)) + "f)"; }

TEST(BrightnessQualifiers, RampOverTheirStopsWithAQuinticEase) {
    // 6t^5 - 15t^4 + 10t^3 at t = 1/4 is 6/1024 - 15/256 + 10/64 = 53/512.
    const double quarter = 53 / 512.0;  // The ease a quarter of the way along.
    // This ramp rises from stop 3 - 2 = 1 to stop 3, so stop 2 gives 0.5.
    const auto highlights = [](const std::string& rgb) { return "highlights_qualifier(" + rgb + ", 3, 2, 4)"; };
    // This one falls from stop -2 to stop -2 + 4 = 2, so stop 0 gives 0.5.
    const auto shadows = [](const std::string& rgb) { return "shadows_qualifier(" + rgb + ", -2, 4, 4)"; };
    expectValues(
        {"lum_qualifier"}, 1e-6,
        {
            {"V3(" + highlights(grey(0.5)) + ", " + highlights(grey(1)) + ", " + highlights(grey(1.5)) + ")",
             {0, 0, quarter}},
            {"V3(" + highlights(grey(2)) + ", " + highlights(grey(3)) + ", " + highlights(grey(9)) + ")", {0.5, 1, 1}},
            {"V3(" + highlights("V3(0, 0, 0)") + ", " + highlights("V3(-5, 1, 1)") + ", " +
                 highlights("V3(0, 0, 3 * 0.18f * 4)") + ")",
             {0, 0, 0.5}},
            {"V3(" + shadows(grey(-3)) + ", " + shadows(grey(-2)) + ", " + shadows(grey(-1)) + ")",
             {1, 1, 1 - quarter}},
            {"V3(" + shadows(grey(0)) + ", " + shadows(grey(2)) + ", " + shadows(grey(3)) + ")", {0.5, 0, 0}},
            {"V2(" + shadows("V3(0, 0, 0)") + ", " + shadows("V3(-5, 1, 1)") + ")", {1, 1}},
        });
}

TEST(BrightnessQualifiers, ARampWithoutWidthIsAStepThatItsLevelHasNotPassed) {
    // 1.44 is 3 stops above mid grey.
    expectValues(
        {"lum_qualifier"}, 0,
        {
            {"V3(lum_ramp(1.44f, 1.44f, 1.44f), lum_ramp(1.5f, 1.44f, 1.44f), lum_ramp(1, 1.44f, 1.44f))", {0, 1, 0}},
            {"V2(highlights_qualifier(splat3(1.44f), 3, 0, 4), highlights_qualifier(splat3(1.5f), 3, 0, 4))", {0, 1}},
            {"V2(shadows_qualifier(splat3(1.44f), 3, 0, 4), shadows_qualifier(splat3(1.5f), 3, 0, 4))", {1, 0}},
        });
}

}  // namespace
}  // namespace vl::test

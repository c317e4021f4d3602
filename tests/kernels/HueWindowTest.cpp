// The hue window of gunk removal, which eases in from its left limit to its target and out to its right limit.
#include "tests/kernels/GpuHarness.h"

namespace vl::test {
namespace {

double smoothstep(double a) { return a * a * a * (a * (6 * a - 15) + 10); }

TEST(HueWindow, RisesToTheTargetAndFallsToTheRightLimit) {
    const auto window = [](const std::string& hue, const std::string& limits) {
        return "hue_qualify(" + hue + ", " + limits + ")";
    };
    expectValues({"GunkRemovalTransform"}, 1e-5,
                 {
                     {"V3(" + window("1", "1, 0.5f, 2") + ", " + window("0.75f", "1, 0.5f, 2") + ", " +
                          window("1.25f", "1, 0.5f, 2") + ")",
                      {1, 0.5, 1 - smoothstep(0.25)}},
                     {"V3(" + window("0.4f", "1, 0.5f, 2") + ", " + window("2.1f", "1, 0.5f, 2") + ", " +
                          window("1 + 2 * PI", "1, 0.5f, 2") + ")",
                      {0, 0, 1}},
                     // Across hue 0, whichever turn the hues are given in.
                     {"V3(" + window("-0.25f", "0, -0.5f, 0.5f") + ", " + window("2 * PI - 0.25f", "0, -0.5f, 0.5f") +
                          ", " + window("0.25f", "2 * PI, 2 * PI - 0.5f, 0.5f") + ")",
                      {0.5, 0.5, 0.5}},
                     // A falling side of no width: the target keeps its full weight and nothing beyond it has any.
                     {"V3(" + window("1", "1, 0.5f, 1") + ", " + window("1.001f", "1, 0.5f, 1") + ", " +
                          window("0.75f", "1, 0.5f, 1") + ")",
                      {1, 0, 0.5}},
                     // A left limit past the target leaves only the part of the falling side beyond it.
                     {"V3(" + window("1.2f", "1, 1.5f, 2") + ", " + window("1.75f", "1, 1.5f, 2") + ", " +
                          window("1", "1, 1.5f, 2") + ")",
                      {0, 1 - smoothstep(0.75), 0}},
                     // A left limit beyond the right one selects nothing.
                     {"V2(" + window("1", "1, 2.5f, 2") + ", " + window("2.2f", "1, 2.5f, 2") + ")", {0, 0}},
                 });
}

}  // namespace
}  // namespace vl::test

// The generator and the quantile behind film grain, and the seeds of large frames.
#include <cmath>
#include <cstdint>

#include "kernels/common/param_structs.h"
#include "tests/kernels/GpuHarness.h"

namespace vl::test {
namespace {

const std::vector<std::string> kGrain = {"GrainTransform"};

std::uint32_t xorshift(std::uint32_t x) {
    x ^= (x << 13) | (x >> 19);
    x ^= (x >> 7) | (x << 25);
    x ^= (x << 15) | (x >> 15);
    return x;
}

double uniformOf(std::uint32_t state) { return double(float(state)) / 4294967296.0; }

double quantile(double p) {
    const double a = std::abs(p - 0.5) + 0.5;
    const double q = a >= 0.995
                         ? 2.5758
                         : 10 / std::log(41.0) * std::log(1 - std::log(-std::log(a) / std::log(2.0)) / std::log(22.0));
    return p <= 0.5 ? -q : q;
}

TEST(GrainNoise, TheGeneratorStepsItsStateAndTheQuantileIsBounded) {
    const std::uint32_t first = xorshift(123456789u), second = xorshift(first);
    const double normal = quantile(uniformOf(xorshift(777u))) * std::sqrt(0.04) + 0.5;
    expectValues(kGrain, 1e-6,
                 {
                     {"({ uint s = 123456789u; const float a = randu(&s); V2(a, randu(&s)); })",
                      {uniformOf(first), uniformOf(second)}},
                     {"({ uint s = 0u; V2(randu(&s), (float)s); })", {0, 0}},
                     {"V3(standard_norm_inv_cdf(0.5f), standard_norm_inv_cdf(0.975f), standard_norm_inv_cdf(0.025f))",
                      {0, quantile(0.975), quantile(0.025)}},
                     {"V3(standard_norm_inv_cdf(0), standard_norm_inv_cdf(1), standard_norm_inv_cdf(0.9f))",
                      {-2.5758, 2.5758, quantile(0.9f)}},
                     {"({ uint s = 777u; sample_norm(0.5f, 0.04f, &s); })", {normal}},
                 });
    EXPECT_NEAR(quantile(0.975), 1.96, 0.01);
}

TEST(GrainNoise, PixelsOfALargeFrameTwoToThe22Apart) {
    // At 3840 × 2160, (x + 1024, y + 1092) is 2^22 pixels after (x, y): a seed that shifted the index out of its 32
    // bits would repeat the grain there.
    const std::string expression =
        "({ gr_params_t p = {GRAIN_PRESET_35MM, 1, 0.2f, GRAIN_MODE_MONO, 2, 1, 16 / 9.0f, 1, true};"
        "   const color_space_t space = {PRIMARIES_REC709, TF_LINEAR};"
        "   const int pair = i / 2, later = i % 2;"
        "   grain_transform(3840, 2160, 37 * pair + 1024 * later, 100 + 11 * pair + 1092 * later, in.xyz, 0, p, "
        "space); "
        "})";
    const Frame grains = evaluate(kGrain, expression, Frame(64, 1, {0.5f, 0.5f, 0.5f, 1}));
    for (int pair = 0; pair < 32; ++pair) {
        EXPECT_NE(grains.pixels[2 * pair][0], grains.pixels[2 * pair + 1][0]) << "pair " << pair;
    }
}

TEST(HalationHue, IsTheLightRedOfBT709InEachWorkingSpace) {
    const reference::Gamut& bt709 = reference::gamuts()[PRIMARIES_REC709];
    const reference::Vec red = reference::times(bt709.toXYZ, {1, 0.5 + 0.5 * 4 / 60.0, 0.5});
    std::vector<Case> cases;
    for (size_t p = 0; p < reference::gamuts().size(); ++p) {
        const reference::Vec rgb = reference::toGamut(red, bt709.white, reference::gamuts()[p]);
        const double top = std::max({rgb[0], rgb[1], rgb[2]}), spread = top - std::min({rgb[0], rgb[1], rgb[2]});
        const double sector = top == rgb[0]   ? std::fmod((rgb[1] - rgb[2]) / spread + 6, 6)
                              : top == rgb[1] ? (rgb[2] - rgb[0]) / spread + 2
                                              : (rgb[0] - rgb[1]) / spread + 4;
        const std::string space = "make_color_space((primaries_e)" + std::to_string(p) + ", TF_LINEAR)";
        cases.push_back({"V2(halation_reference_hue(" + space + "), reference_halation_hue(" + space + "))",
                         {sector * pi / 3, sector * pi / 3}});
    }
    expectValues({"HalationTransform"}, 2e-6, cases);
}

}  // namespace
}  // namespace vl::test

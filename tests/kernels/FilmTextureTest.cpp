// The generator and the quantile behind film grain, and the seeds of large frames.
#include <cmath>
#include <cstdint>

#include "kernels/common/param_structs.h"
#include "tests/kernels/GpuHarness.h"
#include "tests/support/SplineReference.h"

namespace vl::test {
namespace {

const std::vector<std::string> kGrain = {"GrainTransform"};

// The reference must follow the kernel bit for bit, since both start from the same seed and their
// outputs are compared. A state of 0 stays 0, because every step combines x only with shifted
// copies of itself.
std::uint32_t xorshift(std::uint32_t x) {
    x ^= (x << 13) | (x >> 19);
    x ^= (x >> 7) | (x << 25);
    x ^= (x << 15) | (x >> 15);
    return x;
}

// The detour through float repeats the kernel's rounding to 24 bits. States close to 2^32 round up
// to it, so the result can be exactly 1 and the quantile has to cope with that.
double uniformOf(std::uint32_t state) { return double(float(state)) / 4294967296.0; }

double quantile(double p) {
    // Folds p into the upper half, as the curve is symmetric: 0.025 becomes 0.975 and gets its
    // sign back at the end.
    const double a = std::abs(p - 0.5) + 0.5;
    // Without the cap, a = 1 would take the logarithm of 0 and give infinity. At a = 0.5 both
    // inner logarithms vanish and q is 0.
    const double q = a >= 0.995
                         ? 2.5758
                         : 10 / std::log(41.0) * std::log(1 - std::log(-std::log(a) / std::log(2.0)) / std::log(22.0));
    return p <= 0.5 ? -q : q;
}

TEST(GrainNoise, TheGeneratorStepsItsStateAndTheQuantileIsBounded) {
    const std::uint32_t first = xorshift(123456789u), second = xorshift(first);
    // The second argument of sample_norm is a variance, so 0.04 scales the quantile by 0.2 before
    // the mean of 0.5 is added.
    const double normal = quantile(uniformOf(xorshift(777u))) * std::sqrt(0.04) + 0.5;
    // The first draw is stored in a variable before the second because the order in which
    // arguments are evaluated is not fixed. The zero seed must give 0 and leave the state at 0.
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
    // Checks the reference itself against the well-known 1.96, as the cases above only show that
    // kernel and reference agree.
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
    // Every pixel has the same grey, so a difference within a pair can come only from its
    // position. Even pixels are the earlier position and odd ones the later; the last pair ends at
    // (2171, 1533), still inside the frame.
    const Frame grains = evaluate(kGrain, expression, Frame(64, 1, {0.5f, 0.5f, 0.5f, 1}));
    for (int pair = 0; pair < 32; ++pair) {
        EXPECT_NE(grains.pixels[2 * pair][0], grains.pixels[2 * pair + 1][0]) << "pair " << pair;
    }
}

TEST(HalationHue, IsTheLightRedOfBT709InEachWorkingSpace) {
    const reference::Gamut& bt709 = reference::gamuts()[PRIMARIES_REC709];
    // With a maximum of 1 and a minimum of 0.5, the green channel puts the hue at 4 of the 60
    // degrees between red and yellow.
    const reference::Vec red = reference::times(bt709.toXYZ, {1, 0.5 + 0.5 * 4 / 60.0, 0.5});
    std::vector<Case> cases;
    for (size_t p = 0; p < reference::gamuts().size(); ++p) {
        const reference::Vec rgb = reference::toGamut(red, bt709.white, reference::gamuts()[p]);
        const double top = std::max({rgb[0], rgb[1], rgb[2]}), spread = top - std::min({rgb[0], rgb[1], rgb[2]});
        // Hue counted in sixths of a turn, measured from whichever channel is largest. Adding 6
        // before fmod keeps a red with more blue than green from going negative. For BT.709 itself
        // this gives 1/15, or about 0.0698 radians.
        const double sector = top == rgb[0]   ? std::fmod((rgb[1] - rgb[2]) / spread + 6, 6)
                              : top == rgb[1] ? (rgb[2] - rgb[0]) / spread + 2
                                              : (rgb[0] - rgb[1]) / spread + 4;
        const std::string space = "make_color_space((primaries_e)" + std::to_string(p) + ", TF_LINEAR)";
        cases.push_back({"V2(halation_reference_hue(" + space + "), reference_halation_hue(" + space + "))",
                         {sector * pi / 3, sector * pi / 3}});
    }
    expectValues({"HalationTransform"}, 2e-6, cases);
}

using reference::monotoneSpline;
using reference::Points;
// Each pair is a distance in thousandths of the image width and the base-10 logarithm of the
// spread there, with distances ascending.
const Points kDefaultFilter = {{0, -1.8},   {3.16, -2.9}, {10, -3.5},  {31.6, -4.3},
                               {100, -5.4}, {316, -6.8},  {1000, -8.9}};

/// A diffusion struct literal with these seven points, scale, size and image width.
std::string filter(const Points& points, double scale = 1, double size = 1, int width = 1000) {
    // The initialiser is positional, so it depends on the field order of df_params_t and needs
    // exactly seven points. std::to_string keeps six decimals, which is enough for the values used
    // here.
    std::string text = "(df_params_t){DF_PRESET_DEFAULT, DF_STRENGTH_QUARTER, " + std::to_string(scale);
    for (const auto& [x, y] : points) text += ", " + std::to_string(x) + ", " + std::to_string(y);
    return text + ", false, 1, false, " + std::to_string(size) + ", 1, " + std::to_string(width) + ", 500, true}";
}

TEST(DiffusionSpread, EachElementOfTheFieldIsTheFallOffAtItsWrappedDistance) {
    // At an image width of 1000 and a scale of 1, one pixel is one thousandth of the width.
    const std::string psf = "diffusion_psf_transform(64, 48, %d, %d, (float3)(0), " + filter(kDefaultFilter) +
                            ", (color_space_t){PRIMARIES_REC709, TF_LINEAR}).x";
    const auto at = [&](int x, int y) {
        std::string expression = psf;
        // Each pass replaces the first %d still left, so x goes in before y.
        for (const int v : {x, y}) expression.replace(expression.find("%d"), 2, std::to_string(v));
        return expression;
    };
    const auto spread = [](double r) { return std::pow(10, monotoneSpline(kDefaultFilter, r)); };
    // The field wraps round, so the distance on each axis is the shorter way: x = 40 of 64 is 24
    // away, and (6, 40) of 64 × 48 is (6, 8), 10 away. The farthest element is the centre, at 40.
    expectValues({"DiffusionPSFTransform"}, 1e-5,
                 {
                     {at(0, 0), {std::pow(10, -1.8)}},
                     {at(10, 0), {std::pow(10, -3.5)}},
                     {at(54, 0), {std::pow(10, -3.5)}},  // 64 - 10
                     {at(6, 40), {std::pow(10, -3.5)}},  // dy = 48 - 40
                     {at(40, 0), {spread(24)}},
                     {at(32, 24), {spread(std::hypot(32, 24))}},
                     {at(2, 1), {spread(std::hypot(2, 1))}},
                 });
}

TEST(DiffusionSpread, ScaleSizeAndWidthStretchTheCurveAndNoSizeIsAnImpulse) {
    const auto spread = [](double u) { return std::pow(10, monotoneSpline(kDefaultFilter, u)); };
    // The distance is made positive, divided by scale times size, and taken in thousandths of the
    // width. So 20 stays 20 for 2 × 0.5, becomes 10 at a width of 2000 and 40 at a scale of 0.5. A
    // size of 0 must not divide: it yields 1 at the centre and 0 elsewhere.
    expectValues({"dctl_psf"}, 1e-5,
                 {
                     {"compute_diffusion_psf(20, " + filter(kDefaultFilter, 2, 0.5) + ")", {spread(20)}},
                     {"compute_diffusion_psf(20, " + filter(kDefaultFilter, 1, 1, 2000) + ")", {spread(10)}},
                     {"compute_diffusion_psf(-20, " + filter(kDefaultFilter, 0.5, 1) + ")", {spread(40)}},
                     {"V2(compute_diffusion_psf(0, " + filter(kDefaultFilter, 1, 0) + "), compute_diffusion_psf(1, " +
                          filter(kDefaultFilter, 1, 0) + "))",
                      {1, 0}},
                 });
}

TEST(DiffusionSpread, PointsOutOfOrderAreLeftOutAndTheCurveStaysFinite) {
    // A point on another's x, and one behind it, as a look file may bring; the rest make the curve.
    Points bad = kDefaultFilter;
    bad[3].first = bad[2].first;
    bad[5].first = 50;
    // Points 3 and 5 drop out: one now repeats x = 10, the other sits at 50 behind the 100 before
    // it.
    const Points kept = {kDefaultFilter[0], kDefaultFilter[1], kDefaultFilter[2], kDefaultFilter[4], kDefaultFilter[6]};
    // A last segment that rises, and a distance far beyond it: straight on, 10^v would overflow.
    Points rising = kDefaultFilter;
    rising[6].second = -0.5;
    std::vector<Case> cases;
    // The distances fall before, between and after the dropped points, so a curve that still used
    // one of them would show.
    for (const double u : {0.0, 5.0, 20.0, 60.0, 400.0}) {
        cases.push_back({"compute_diffusion_psf(" + std::to_string(u) + ", " + filter(bad) + ")",
                         {std::pow(10, monotoneSpline(kept, u))}});
    }
    cases.push_back(
        {"compute_diffusion_psf(600, " + filter(rising) + ")", {std::pow(10, monotoneSpline(rising, 600))}});
    // From -6.8 at 316 to -0.5 at 1000 the exponent climbs about 0.009 per unit, which would pass
    // 800 at 90000. The last point's value is held instead.
    cases.push_back({"compute_diffusion_psf(90000, " + filter(rising) + ")", {std::pow(10, -0.5)}});
    expectValues({"dctl_psf"}, 1e-5, cases);
}

}  // namespace
}  // namespace vl::test

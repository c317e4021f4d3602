// Global adjustments: exposure, white balance, saturation and hue rotation of the whole picture.
#include <cmath>
#include <numbers>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

// A black body at `kelvin` by Krystek's approximation, moved off the Planckian locus by `tint` in CIE 1960 (u, v).
Vec blackBodyXYZ(double kelvin, double tint) {
    const double t = kelvin, t2 = t * t;
    const double u =
        (0.860117757 + 1.54118254e-4 * t + 1.28641212e-7 * t2) / (1 + 8.42420235e-4 * t + 7.08145163e-7 * t2);
    const double v =
        (0.317398726 + 4.22806245e-5 * t + 4.20481691e-8 * t2) / (1 - 2.89741816e-5 * t + 1.61456053e-7 * t2);
    // The derivatives of u and v by t. Numerator and denominator are both divided by the square of
    // the t² coefficient above, which is why the denominators begin with a bare t²: 1 /
    // 7.08145163e-7 gives the 1.41214e6 in the first. A change to the coefficients of u or v has
    // to be carried over here.
    const double du = (-1.53177 * t2 - 1.91616e6 * t - 1.13758e9) / std::pow(t2 + 1189.62 * t + 1.41214e6, 2);
    const double dv = (-308.607 * t2 - 705674 * t + 1.97472e9) / std::pow(t2 - 179.456 * t + 6.19364e6, 2);
    // (−dv, du) / length is the unit normal of the locus, so tint is a distance in (u, v). Both
    // derivatives are negative near 6504 K, so a negative tint raises v, towards green.
    const double length = std::hypot(du, dv), uu = u - tint * dv / length, vv = v + tint * du / length;
    const double x = 3 * uu / (2 * uu - 8 * vv + 4), y = 2 * vv / (2 * uu - 8 * vv + 4);
    return {x / y, 1, (1 - x - y) / y};
}

// What the white balance multiplies BT.709 channels by: the white moved to 6504 K − temp, over that of 6504 K.
Vec whiteBalance(double temp, double tint) {
    const auto& rec709 = reference::gamuts()[5].toXYZ;
    // A positive temp lowers the temperature: 4500 aims at 2004 K, which is warm, and −7500 at
    // 14004 K. A tint of −200 becomes a step of −0.02 off the locus.
    const Vec to = reference::solve(rec709, blackBodyXYZ(6504 - temp, tint * 0.0001));
    // Dividing by the 6504 K white from the same approximation makes every factor exactly 1 when
    // temp and tint are 0.
    const Vec from = reference::solve(rec709, blackBodyXYZ(6504, 0));
    return {to[0] / from[0], to[1] / from[1], to[2] / from[2]};
}

Vec scaled(const Vec& v, const Vec& factors) { return {v[0] * factors[0], v[1] * factors[1], v[2] * factors[2]}; }
double mean(const Vec& v) { return (v[0] + v[1] + v[2]) / 3; }

// Turned right-handedly about the neutral axis, so that red goes towards green.
Vec turned(const Vec& v, double degrees) {
    const double angle = degrees * std::numbers::pi / 180, c = std::cos(angle), s = std::sin(angle);
    // Rodrigues' rotation about (1, 1, 1) / √3. The cross product is taken as colour × axis, hence
    // its minus sign below. By 120 degrees (1, 0, 0) becomes (0, 1, 0), while a neutral has no
    // cross product and stays as it is.
    const double k = 1 / std::sqrt(3.0), along = k * (v[0] + v[1] + v[2]) * (1 - c);
    const Vec cross{k * (v[1] - v[2]), k * (v[2] - v[0]), k * (v[0] - v[1])};
    return {v[0] * c - cross[0] * s + k * along, v[1] * c - cross[1] * s + k * along,
            v[2] * c - cross[2] * s + k * along};
}

// Besides a neutral, there is a channel above 1 and one below 0, so that a clamp at either end
// would show.
const std::vector<Vec> kColours{{0.18, 0.18, 0.18}, {0.9, 0.3, 0.05}, {0.02, 0.4, 1.6}, {-0.05, 0.2, 0.1}};

std::vector<Vec> each(const std::function<Vec(const Vec&)>& f) {
    std::vector<Vec> result;
    for (const Vec& v : kColours) result.push_back(f(v));
    return result;
}

struct GlobalAdjustments : ToolTest {
    GlobalAdjustments() { runAlone("ga_"); }
};

TEST_F(GlobalAdjustments, AtTheDefaultsTheyLeaveThePicture) {
    const Frame source = rampsAndGreys();
    EXPECT_TRUE(framesNear(render(source), source, 1e-5));
}

TEST_F(GlobalAdjustments, EachControlDoesItsOneThing) {
    // The inner lambda copies k, because it is called after the outer one has returned.
    const auto times = [](double k) { return [k](const Vec& v) { return Vec{v[0] * k, v[1] * k, v[2] * k}; }; };
    expectPixels({
        {"exposure", {{"ga_global_exp", 1.0}}, kColours, each(times(2))},
        {"exposure down", {{"ga_global_exp", -8.0}}, kColours, each(times(1 / 256.0))},
        {"no saturation", {{"ga_global_sat", 0.0}}, kColours, each([](const Vec& v) {
             return Vec{mean(v), mean(v), mean(v)};
         })},
        {"double saturation", {{"ga_global_sat", 2.0}}, kColours, each([](const Vec& v) {
             // This is mean + 2 (v − mean). For (0.9, 0.3, 0.05), whose mean is 0.41667, it gives
             // (1.38333, 0.18333, −0.31667), and the negative channel is expected to survive.
             return Vec{2 * v[0] - mean(v), 2 * v[1] - mean(v), 2 * v[2] - mean(v)};
         })},
        {"hue", {{"ga_global_hue", 30.0}}, kColours, each([](const Vec& v) { return turned(v, 30); })},
        {"hue back", {{"ga_global_hue", -30.0}}, kColours, each([](const Vec& v) { return turned(v, -30); })},
        {"warmer", {{"ga_global_temp", 4500.0}}, kColours, each([](const Vec& v) {
             return scaled(v, whiteBalance(4500, 0));
         })},
        {"cooler and greener",
         {{"ga_global_temp", -7500.0}, {"ga_global_tint", -200.0}},
         kColours,
         each([](const Vec& v) { return scaled(v, whiteBalance(-7500, -200)); })},
        {"all together",
         {{"ga_global_exp", 0.5}, {"ga_global_temp", 1000.0}, {"ga_global_sat", 0.5}, {"ga_global_hue", 10.0}},
         kColours,
         each([](const Vec& v) {
             // Only the place of the white balance matters here: it scales channels unequally, so
             // the mean must be taken after it. Exposure is one common gain, and saturation scales
             // the distance from the same axis that hue turns about, so those three give the same
             // result in any order.
             const Vec balanced = scaled(v, whiteBalance(1000, 0));
             const double m = mean(balanced), gain = std::sqrt(2.0);
             return turned({gain * (balanced[0] + m) / 2, gain * (balanced[1] + m) / 2, gain * (balanced[2] + m) / 2},
                           10);
         })},
    });
}

// The edits move the picture well away from its source, so equality can't come from neutral
// settings.
TEST_F(GlobalAdjustments, BlendAndSwitch) {
    expectSourceWhenUnblendedOrOff(instance, "ga_", {{"ga_global_temp", 2000.0}, {"ga_global_hue", 10.0}},
                                   opaque(noiseFrame(24, 8, -0.1f, 2)));
}

TEST_F(GlobalAdjustments, StayFiniteOverEverySlider) { expectFiniteOverEverySlider(instance, "ga_", rampsAndGreys()); }

}  // namespace
}  // namespace vl::test

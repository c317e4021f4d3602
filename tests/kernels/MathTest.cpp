/*
 * Tests the GPU's scalar maths, fast logarithms and angles, matrices and splines. Small cases with
 * hand-worked results go through expectValues, where a tolerance of 0 demands the exact float. The
 * wide sweeps evaluate a frame of inputs and compare it with the double-precision standard
 * library, starting from the inputs as already rounded to float so that only the kernel's own
 * error counts.
 */
#include <cmath>

#include "tests/kernels/GpuHarness.h"

namespace vl::test {
namespace {

TEST(ShaderMath, ScalarFunctions) {
    // In clamp_slope the slopes bound y by a line from each neighbour: at x = 2, between (0, 0)
    // and (4, 4) with 0.25 and 0.5, y must lie within 0.5 to 3. When the bounds cross, as in the
    // third case, the straight line between the neighbours gives 1/4. The weighted slope divides
    // each slope by its distance. The ray starts at its first argument and heads away from the
    // origin, so points behind it map to the start. smooth_relu is x² / (2 · width) inside its
    // width and x - width / 2 beyond it.
    expectValues(
        {"dctl_math"}, 1e-6,
        {
            {"arctan2f(1, -1)", {0.75 * pi}},
            {"arctan2f(NAN, 1)", {0}},
            {"powff(-8, 1 / 3.0f)", {-2}},
            {"powff3(V3(-4, 0, 9), 0.5f)", {-2, 0, 3}},
            {"pow_positive3(V3(4, 0, 9), V3(1.5f, 2, 0.5f))", {8, 0, 3}},
            {"V3(powi(2, -2), powi(-3, 3), powi(0, 0))", {0.25, -27, 1}},
            {"V2(rad_to_deg(PI / 4), deg_to_rad(270))", {45, 1.5 * pi}},
            {"V3(mod(-2 * PI, 2 * PI), mod(0, 3), mod(-0.5f, 1))", {2 * pi, 0, 0.5}},
            {"V3(mod_int(-3, 8), mod_int(0, 8), mod_int(11, 8))", {5, 0, 3}},
            {"V2(mixf(2, 6, 0.25f), unmix(2, 6, 3))", {3, 0.25}},
            {"mixf3(V3(0, 4, 8), V3(4, 4, 0), 0.25f)", {1, 4, 6}},
            {"mixf4((float4)(0), (float4)(4, 8, 12, 16), 0.25f)", {1, 2, 3, 4}},
            {"V2(get_slope(V2(1, 1), V2(4, 5)), distance_f2(V2(1, 1), V2(4, 5)))", {4 / 3.0, 5}},
            {"get_slope_distance_weighted(V2(0, 0), V2(-3, -4), V2(1, 0))", {(4 / 3.0 / 5) / (1 / 5.0 + 1)}},
            {"V2(clamp_low(-1, 2), clamp_slope_low(V2(4, 0), V2(2, 1), 0.5f))", {2, 2}},
            {"clamp_slope(V2(2, -9), V2(0, 0), V2(4, 4), 0.25f, 0.5f)", {0.5}},
            {"clamp_slope(V2(2, 9), V2(0, 0), V2(4, 4), 0.25f, 0.5f)", {3}},
            {"clamp_slope(V2(1, 9), V2(0, 0), V2(4, 1), 1, 1)", {0.25}},
            {"V3(smoothstep1(2, 4, -1), smoothstep1(2, 4, 0.25f), smoothstep1(2, 4, 7))", {2, 2 + 2 * 53 / 512.0, 4}},
            {"V3(smoothstep2(0, 1, 0.25f), smoothstep2(0, 1, 0.75f), smoothstep2(0, 1, 7))", {0.0625, 0.9375, 1}},
            {"get_closest_point_on_ray(V2(1, 1), V2(4, 2))", {3, 3}},
            {"get_closest_point_on_ray(V2(1, 1), V2(-4, 2))", {1, 1}},
            {"get_closest_point_on_ray(V2(0, 0), V2(4, 2))", {0, 0}},
            {"V3(smooth_relu(-1, 2), smooth_relu(1, 2), smooth_relu(5, 2))", {0, 0.25, 4}},
            {"smooth_relu(0, 0)", {0}},
        });
}

TEST(ShaderMath, SignPreservingPowerIsExactWhereItCanBe) {
    // Expected values that are not exact in binary carry an f suffix, as the double 0.3 differs
    // from the float and would fail at a tolerance of 0. An exponent of 0 gives the sign of the
    // base, with 1 for a base of 0.
    expectValues({"dctl_math"}, 0,
                 {
                     {"V3(powff(0, 2.5f), powff(0, 0), powff(0, -1) == INFINITY)", {0, 1, 1}},
                     {"V3(signbit(powff(-0.0f, 3)), powff(-0.0f, -1) == -INFINITY, powff(4, -0.0f))", {1, 1, 1}},
                     {"V3(powff(0.3f, 1), powff(-7.7f, 1), powff(1e-30f, 1))", {0.3f, -7.7f, 1e-30f}},
                     {"V3(powff(123.4f, 0), powff(-5, 0), powff(1e-30f, 0))", {1, -1, 1}},
                     {"powff3(V3(0, -0.3f, 4e4f), 1)", {0, -0.3f, 4e4f}},
                     {"powff3(V3(0, -2, 1e-20f), 0)", {1, -1, 1}},
                     {"powff3(V3(0, -0.0f, 0), 0.5f)", {0, 0, 0}},
                     {"powff_f3(V3(0, -3, 0.7f), V3(0, 1, 0))", {1, -3, 1}},
                     {"powff_f3(V3(0, 0, -0.0f), V3(2, 0, 1))", {0, 1, 0}},
                 });
}

TEST(ShaderMath, SignPreservingPowerIsCloseToPowOverItsRange) {
    // Bases from 1e-6 to 1e4 of both signs, against exponents from -4 to 4 in steps of 1/16.
    constexpr int kBases = 401, kExponents = 129;
    const Frame inputs = makeFrame(kBases, kExponents, [](int x, int y) {
        // Neighbouring columns share a magnitude and differ in sign. Integer division makes 201
        // magnitudes, 20 to a decade.
        const float base = std::pow(10.0f, -6 + 10.0f * (x / 2) / (kBases / 2)) * (x % 2 ? -1 : 1);
        return Pixel{base, -4 + y / 16.0f};
    });
    // The three forms must agree on the same input. In powff_f3 the other two components have the
    // exponents 1 and 0, so their special cases must not spill into the middle one.
    const Frame results = evaluate(
        {"dctl_math"},
        "V3(powff(in.x, in.y), powff3(splat3(in.x), in.y).z, powff_f3(V3(2, in.x, 3), V3(1, in.y, 0)).y)", inputs);
    for (size_t i = 0; i < inputs.pixels.size(); ++i) {
        const double base = inputs.pixels[i][0], exponent = inputs.pixels[i][1];
        // Never 0 or infinite as a float: the extremes are 1e-24 and 1e24, both from the base
        // 1e-6. The division below therefore holds, and the error is relative.
        const double expected = std::copysign(std::pow(std::abs(base), exponent), base);
        for (int c : {0, 1, 2}) {
            ASSERT_LE(std::abs(results.pixels[i][c] / expected - 1), 1e-5)
                << "powff(" << base << ", " << exponent << ") is " << results.pixels[i][c];
        }
    }
}

/// The distance from a float to an exact value, in units of the last place of floats of that magnitude.
double ulpsFrom(float value, double exact) {
    // An exact value of 10 lies in the binade of 2^3, so its unit is 2^-20. The floor of -126
    // gives subnormals, and 0, the fixed spacing of 2^-149.
    const double unit = std::ldexp(1.0, std::max(std::ilogb(static_cast<float>(exact)), -126) - 23);
    return std::abs(value - exact) / unit;
}

TEST(ShaderMath, FastLogarithmAndExponentialAreWithinAFewUlps) {
    // Every binade of the float range, subnormals included, at 256 mantissas each; and exponents through the whole
    // range in steps that meet every fraction.
    constexpr int kColumns = 256;
    // Exponents of the logarithm's inputs run from -150 to 126; those at -150 round up to the
    // smallest subnormal or its neighbour. The second channel goes from about -138 to 139, past
    // both ends of what a float can hold.
    const Frame inputs = makeFrame(kColumns, 277, [](int x, int y) {
        const float mantissa = 1 + (x + 0.5f) / kColumns;
        return Pixel{std::ldexp(mantissa, y - 150), (y - 138) + x / 256.0f + 0.001f};
    });
    const Frame results = evaluate({"dctl_math"}, "V2(log2_f3(splat3(in.x)).y, exp2_f3(splat3(in.y)).z)", inputs);
    double worstLog = 0, worstExp = 0;
    for (size_t i = 0; i < inputs.pixels.size(); ++i) {
        const float x = inputs.pixels[i][0], y = inputs.pixels[i][1];
        // Skips an input that became 0 or infinite, whose logarithm has no error to measure in
        // ulps.
        if (x > 0 && std::isfinite(x))
            worstLog = std::max(worstLog, ulpsFrom(results.pixels[i][0], std::log2(double(x))));
        const double power = std::exp2(double(y));
        // Leaves out results that overflow and those near or below the smallest normal float,
        // where exp2_f3 goes to 0. The exact cases further down cover these ends.
        if (power < 3e38 && power >= 0x1p-125) worstExp = std::max(worstExp, ulpsFrom(results.pixels[i][1], power));
    }
    EXPECT_LE(worstLog, 2);
    EXPECT_LE(worstExp, 1);

    // Infinities and NaN are turned into flags of 1 or 0, since a NaN is never near anything. The
    // logarithm must handle subnormals, giving -149 for the smallest one, although the exponential
    // does not produce them.
    expectValues(
        {"dctl_math"}, 0,
        {
            {"({ float3 l = log2_f3(V3(0, -0.0f, INFINITY)); V3(l.x == -INFINITY, l.y == -INFINITY, "
             "l.z == INFINITY); })",
             {1, 1, 1}},
            {"({ float3 l = log2_f3(V3(-1, -INFINITY, NAN)); V3(isnan(l.x), isnan(l.y), isnan(l.z)); })", {1, 1, 1}},
            {"log2_f3(V3(1, 2, 0x1p-149f))", {0, 1, -149}},
            {"exp2_f3(V3(0, -1, 10))", {1, 0.5, 1024}},
            {"({ float3 e = exp2_f3(V3(INFINITY, -INFINITY, 200)); V3(e.x == INFINITY, e.y, e.z == INFINITY); })",
             {1, 0, 1}},
            {"exp2_f3(V3(-200, -125, 127))", {0, 0x1p-125, 0x1p127}},
            // Below 2^-125.5 the result is 0, and up to 2^128 it is finite.
            {"({ float3 e = exp2_f3(V3(-126, -149, 127.99f)); V3(e.x, e.y, isfinite(e.z)); })", {0, 0, 1}},
            {"isnan(exp2_f3(splat3(NAN)).x)", {1}},
        });
}

TEST(ShaderMath, FastAnglesAreWithinAFewUlps) {
    // Directions all round the circle at radii from 1e-30 to 1e30; and angles from -1e5 to 1e5, densely near 0.
    constexpr int kColumns = 720, kRows = 61;
    const Frame inputs = makeFrame(kColumns, kRows, [](int x, int y) {
        // The offset of 0.37 keeps directions off the axes, which the exact cases below take up.
        const double direction = 2 * pi * (x + 0.37) / kColumns, radius = std::pow(10.0, y - 30);
        const int i = y * kColumns + x;
        // Pairs of equal size and opposite sign, evenly spaced in the exponent from 1e-6 to just
        // under 1e5.
        const float angle = (i % 2 ? -1 : 1) * std::pow(10.0, -6 + 11.0 * (i / 2) / (kColumns * kRows / 2));
        return Pixel{float(radius * std::sin(direction)), float(radius * std::cos(direction)), angle};
    });
    // The sine goes first because arctan2f takes y before x, so the result is the direction
    // itself.
    const Frame results =
        evaluate({"dctl_math"}, "({ float2 t = cos_sin(in.z); V3(arctan2f(in.x, in.y), t.x, t.y); })", inputs);
    double worstAngle = 0, worstCosine = 0, worstSine = 0;
    for (size_t i = 0; i < inputs.pixels.size(); ++i) {
        const Pixel& in = inputs.pixels[i];
        worstAngle = std::max(worstAngle, ulpsFrom(results.pixels[i][0], std::atan2(double(in[0]), double(in[1]))));
        // Sine and cosine are judged by absolute error: near their zero crossings a tiny error
        // would be many ulps.
        worstCosine = std::max(worstCosine, std::abs(results.pixels[i][1] - std::cos(double(in[2]))));
        worstSine = std::max(worstSine, std::abs(results.pixels[i][2] - std::sin(double(in[2]))));
    }
    EXPECT_LE(worstAngle, 2);
    EXPECT_LE(worstCosine, 1e-7);
    EXPECT_LE(worstSine, 1e-7);

    // The angles of atan2 at zeros and infinities, rounded to floats, with NaN as 0; and sines of tiny angles.
    const double half = float(pi / 2), quarter = float(pi / 4), whole = float(pi), three = float(3 * pi / 4);
    // The sign of a zero picks the side of the cut: (0, -1) gives π and (-0, -1) gives -π. For an
    // angle of 1e30 only the unit length of the pair is checked, not its direction.
    expectValues(
        {"dctl_math"}, 0,
        {
            {"V3(arctan2f(0, 1), arctan2f(0, -1), arctan2f(-0.0f, -1))", {0, whole, -whole}},
            {"V3(arctan2f(0, 0), arctan2f(0, -0.0f), signbit(arctan2f(-0.0f, 0)))", {0, whole, 1}},
            {"V3(arctan2f(1, 0), arctan2f(-1, -0.0f), arctan2f(INFINITY, INFINITY))", {half, -half, quarter}},
            {"V3(arctan2f(-INFINITY, -INFINITY), arctan2f(1, -INFINITY), arctan2f(INFINITY, 7))",
             {-three, whole, half}},
            {"V3(arctan2f(NAN, 1), arctan2f(1, NAN), arctan2f(1e-30f, 1))", {0, 0, 1e-30f}},
            {"V2(cos_sin(0).x, cos_sin(0).y)", {1, 0}},
            {"cos_sin(1e-20f)", {1, 1e-20f}},
            {"({ float2 n = cos_sin(NAN), f = cos_sin(1e30f); V3(isnan(n.x), isnan(n.y), f.x * f.x + f.y * f.y); })",
             {1, 1, 1}},
        });
}

TEST(ShaderMath, Norms) {
    // One entry per mode, in order: the three channels, BT.709 luminance, mean, maximum, minimum,
    // Euclidean length and sum. The vector (2, 6, 3) has the whole length 7.
    const double expected[] = {2, 6, 3, 2 * 0.212639 + 6 * 0.715169 + 3 * 0.072192, 11 / 3.0, 6, 2, 7, 11};
    std::vector<Case> cases;
    for (int mode = 0; mode < 9; ++mode) {
        cases.push_back({"compute_norm(V3(2, 6, 3), " + std::to_string(mode) + ")", {expected[mode]}});
    }
    expectValues({"dctl_math"}, 1e-6, cases);
}

TEST(ShaderMath, LinearAlgebra) {
    // The determinant is 1, so the inverse has whole entries and the round trip loses almost
    // nothing.
    const std::string a = "float a[3][3] = {{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}; ";
    // Multiplying by (1, 10, 100) shows the entries of a row as digits: row 0 gives 1 + 20 + 300 =
    // 321. A diagonal matrix on the right scales the columns. A third of a turn about (1, 1, 1)
    // moves each axis onto the next, so (1, 2, 3) becomes (3, 1, 2). A matrix of equal entries has
    // no inverse, and the result is expected not to be finite.
    expectValues(
        {"dctl_linalg"}, 1e-6,
        {
            {"cross_product(V3(1, 2, 3), V3(4, 5, 6))", {-3, 6, -3}},
            {"unit_vec(V3(2, 6, 3))", {2 / 7.0, 6 / 7.0, 3 / 7.0}},
            {"({" + a + "copy_mat_33(m, a); mv_33_3(m, V3(1, 10, 100)); })", {321, 410, 65}},
            {"({" + a + "mat_inverse_33(a); mv_33_3(a, V3(321, 410, 65)); })", {1, 10, 100}},
            {"({" + a + "float d[3][3]; diagonal_matrix(d, V3(1, 10, 100)); mm_33_33(m, a, d); mat_row(m, 0); })",
             {1, 20, 300}},
            {"({ make_rotation_mat_axis_angle(m, unit_vec(V3(1, 1, 1)), 2 * PI / 3); mv_33_3(m, V3(1, 2, 3)); })",
             {3, 1, 2}},
            {"({ mat_fill(m, 2); mv_33_3(m, V3(1, 2, 3)); })", {12, 12, 12}},
            {"({ identity_matrix(m); mv_33_3(m, V3(1, 2, 3)); })", {1, 2, 3}},
            {"({ mat_fill(m, 2); mat_inverse_33(m); isfinite(m[0][0]); })", {0}},
        });
}

TEST(Splines, HermiteSegment) {
    // Through (1, 1) and (2, 8) with the slopes 3 and 12 runs x³.
    const auto cubic = [](const std::string& x, const std::string& linear) {
        // Calls the segment with its ends in both orders, each slope staying with its point, and
        // both must agree.
        return "V2(cubic_spline_dp_dp(" + x + ", 3, V2(1, 1), 12, V2(2, 8), " + linear + "), cubic_spline_dp_dp(" + x +
               ", 12, V2(2, 8), 3, V2(1, 1), " + linear + "))";
    };
    // Beyond the segment the flag chooses between the end tangent and the cubic: at x = 3 that is
    // 8 + 12 = 20 against 27. Every value here is exact in binary, which allows a tolerance of 0.
    expectValues({"dctl_spline"}, 0,
                 {
                     {cubic("1", "true"), {1, 1}},
                     {cubic("2", "true"), {8, 8}},
                     {cubic("1.25f", "true"), {1.953125, 1.953125}},
                     {cubic("3", "false"), {27, 27}},
                     {cubic("3", "true"), {20, 20}},
                     {cubic("0", "true"), {-2, -2}},
                 });
}

TEST(Splines, MonotoneSplineValues) {
    // The count may be less than the four points in the array; with 2 the curve is the straight
    // line through the first two.
    const auto at = [](const std::string& x, int count, const std::string& linear) {
        return "({ float2 p[] = {V2(0, 0), V2(1, 2), V2(3, 3), V2(4, 1)}; monotonic_cubic_spline_fast(" + x + ", p, " +
               std::to_string(count) + ", " + linear + "); })";
    };
    // The tangents are 2, 9 / (5/2 + 4/0.5) = 6/7, 0 at the peak, and -2. Half-way along a Hermite segment of width h,
    // the value is the mean of its ends plus h · (left tangent − right tangent) / 8.
    expectValues({"dctl_spline"}, 1e-6,
                 {
                     {at("0.5f", 4, "true"), {1 + (2 - 6 / 7.0) / 8}},
                     {at("2", 4, "true"), {2.5 + 2 * (6 / 7.0) / 8}},
                     {at("3", 4, "true"), {3}},
                     {at("3.5f", 4, "true"), {2 + 2 / 8.0}},
                     {at("-1", 4, "true"), {-2}},
                     {at("5", 4, "true"), {-1}},
                     {at("5", 4, "false"), {3 - 4 * 4 + 2 * 8}},  // The last segment is 3 − 4t² + 2t³.
                     {at("0.25f", 2, "false"), {0.5}},
                     {"({ float2 p[] = {V2(1, 7)}; V2(monotonic_cubic_spline_fast(9, p, 1, true), "
                      "monotonic_cubic_spline_fast(9, p, 0, true)); })",
                      {7, 0}},
                 });
}

TEST(Splines, MonotoneDataGiveAMonotoneCurve) {
    // The steep drop to -5 followed by a level stretch would make an ordinary cubic dip below -5
    // and rise again. Samples run from -5 to 104.75, so both extrapolated ends are included.
    const Frame curve = evaluate({"dctl_spline"},
                                 "({ float2 p[] = {V2(0, 0), V2(3, -0.1f), V2(4, -5), V2(30, -5), V2(99, -9)};"
                                 "   monotonic_cubic_spline_fast(in.x, p, 5, true); })",
                                 makeFrame(440, 1, [](int x, int) { return Pixel{x / 4.0f - 5}; }));
    // The slack of 1e-6 absorbs float rounding on the level stretch, where neighbouring samples
    // should be equal.
    for (int x = 1; x < curve.width; ++x) ASSERT_LE(curve.at(x, 0)[0], curve.at(x - 1, 0)[0] + 1e-6) << x;
}

}  // namespace
}  // namespace vl::test

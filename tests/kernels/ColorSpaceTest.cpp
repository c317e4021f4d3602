/*
 * Checks the GPU's transfer curves, primaries conversions and colour temperatures against
 * double-precision references and fixed published numbers. The sweeps build a frame whose pixels
 * carry inputs and indices, evaluate one expression over it and compare the results pixel by
 * pixel, while the landmark cases go through expectValues. An index carried in a pixel picks both
 * the kernel's enum value and the entry of curves() or gamuts(), so the two orders must agree.
 */
#include <cmath>

#include "tests/kernels/GpuHarness.h"

namespace vl::test {
namespace {

using namespace reference;

TEST(TransferFunctions, MatchThePublishedCurves) {
    // Each row is one curve; x steps through linear values of both signs, and through codes.
    const Frame inputs = makeFrame(400, 8, [](int x, int curve) {
        // Every fourth x after 0 is negative, and the magnitude doubles every 15 steps: x = 15
        // gives 2^-18 and x = 399 about 194. The codes beside them run from -0.3503 to about
        // 1.006, a little past both ends of the usual range.
        const float linear = x == 0 ? 0 : (x % 4 == 0 ? -1 : 1) * std::exp2(x / 15.0f - 19);
        return Pixel{linear, -0.3503f + x * 0.0034f, float(curve)};
    });
    const Frame results =
        evaluate({"color_spaces"}, "V2(linear_to_log(in.x, (int)in.z), log_to_linear(in.y, (int)in.z))", inputs);

    for (int row = 0; row < inputs.height; ++row) {
        const Curve& curve = curves()[row];
        // PQ raises to the 79th power, and its rounding errors with it.
        const double tolerance = curve.name == std::string("TF_ST2084") ? 2e-4 : 3e-6;
        for (int x = 0; x < inputs.width; ++x) {
            const Pixel& in = inputs.at(x, row);
            const double code = curve.encode(in[0]), linear = curve.decode(in[1]);
            ASSERT_NEAR(results.at(x, row)[0], code, tolerance * std::max(1.0, std::abs(code)))
                << curve.name << " of " << in[0];
            // Decoded values span many magnitudes, so the limit is relative; the 1e-8 keeps it
            // from vanishing where a curve decodes to about 0.
            ASSERT_NEAR(results.at(x, row)[1], linear, tolerance * std::abs(linear) + 1e-8)
                << curve.name << " from " << in[1];
        }
    }
}

TEST(TransferFunctions, HitThePublishedLandmarks) {
    // The tolerance grows with the expected value, so the ACEScc decode of 1.6, about 2^18.3, may
    // be off by some 16. For PQ, linear 1.8 gives the code of 100 cd/m² and 180 that of 10000, the
    // top of the curve.
    expectValues({"color_spaces"}, 5e-5,
                 {
                     {"linear_to_log(0.18f, TF_ACESCC)", {0.4135884}},
                     {"linear_to_log_f3(V3(0, -1e-6f, -5), TF_ACESCC)", {-0.3584474886, -0.3584474886, -0.3584474886}},
                     {"log_to_linear(1.6f, TF_ACESCC)", {std::exp2(17.52 * 1.6 - 9.72)}},
                     {"linear_to_log(0.18f, TF_LOGC3)", {0.391007}},
                     {"linear_to_log(0.18f, TF_LOGC4)", {0.2784}},
                     {"linear_to_log_f3(V3(0, 0.18f, 100), TF_DI)", {0, 0.336043, 1}},
                     {"linear_to_log_f3(V3(0.18f, 1.8f, 180), TF_ST2084)", {0.299699, 0.508078, 1}},
                     {"linear_to_log_f3(V3(-1.9e-6f, -1e-3f, -1), TF_ST2084)", {0, 0, 0}},
                 });
}

TEST(Primaries, EveryPairConvertsAsPublishedWithAndWithoutAdaptation) {
    const Vec rgb{0.75, 0.25, 0.5};
    const auto source = [](int x) { return x % 9; };
    const auto adapt = [](int x) { return x >= 9; };
    const Frame inputs = makeFrame(18, 9, [&](int x, int y) {
        return Pixel{float(source(x)), float(y), float(adapt(x))};
    });
    const Frame expected = makeFrame(18, 9, [&](int x, int y) {
        const Gamut &from = gamuts()[source(x)], &to = gamuts()[y];
        const Vec xyz = times(from.toXYZ, rgb);
        // The reference goes through XYZ: times takes the source colour there and solve brings it
        // back into the target's primaries. The whites matter only in the columns that adapt.
        return pixelOf(solve(to.toXYZ, adapt(x) ? bradford(xyz, from.white, to.white) : xyz));
    });
    const Frame results =
        evaluate({"color_spaces"},
                 "color_space_conversion(V3(0.75f, 0.25f, 0.5f), make_color_space((int)in.x, TF_LINEAR),"
                 "                       make_color_space((int)in.y, TF_LINEAR), in.z != 0)",
                 inputs);
    // The fourth component is 0 on both sides, since pixelOf sets it and widen pads a float3 with
    // it.
    EXPECT_TRUE(framesNear(results, expected, 2e-6));
}

TEST(Primaries, HitThePublishedLandmarks) {
    // The indices stand for the AWG3, DWG, LogC3 and DI named in the expression below, and must
    // move with the tables. No adaptation is applied here although the expression asks for it,
    // because both gamuts have the same white.
    Vec mixed =
        solve(gamuts()[4].toXYZ,
              times(gamuts()[2].toXYZ, {curves()[3].decode(0.5), curves()[3].decode(0.4), curves()[3].decode(0.3)}));
    for (double& channel : mixed) channel = curves()[5].encode(channel);
    expectValues(
        {"color_spaces"}, 2e-6,
        {
            {"({ rgb_to_XYZ_mat_from_gamut(m, PRIMARIES_REC709); mat_row(m, 1); })", {0.212639, 0.715169, 0.072192}},
            {"({ rgb_to_XYZ_mat_from_gamut(m, PRIMARIES_AP0); mat_row(m, 1); })",
             {0.3439664498, 0.7281660966, -0.0721325464}},
            {"({ primaries_conversion_matrix(m, PRIMARIES_AP0, PRIMARIES_AP1, false); mat_row(m, 0); })",
             {1.4514393161, -0.2365107469, -0.2149285693}},
            {"({ primaries_conversion_matrix(m, PRIMARIES_XYZ, PRIMARIES_REC709, true); mv_33_3(m, V3(1, 1, 1)); })",
             {1, 1, 1}},
            {"color_space_conversion(V3(0.5f, 0.4f, 0.3f), make_color_space(PRIMARIES_AWG3, TF_LOGC3), "
             "make_color_space(PRIMARIES_DWG, TF_DI), true)",
             values(mixed)},
            {"xy_to_XYZ(V2(0.25f, 0))", {0.25, 0, 0.75}},
            {"LAB_to_XYZ(V3(100, 0, 0), WHITE_D50)", {0.964212, 1, 0.825188}},
            {"LAB_to_XYZ(V3(5, 30, 12), WHITE_D65)", values(labToXYZ({5, 30, 12}, kD65))},
        });
}

TEST(ColorTemperature, FollowsThePlanckianLocusAndTintsAtRightAnglesToIt) {
    // Reduces XYZ to chromaticity, so the brightness that cct_to_xyz gives its result has no
    // effect.
    const auto xy = [](const std::string& call) { return "({ float3 c = " + call + "; c.xy / (c.x + c.y + c.z); })"; };
    expectValues({"color_spaces"}, 1e-4, {{xy("cct_to_xyz(6504, 0)"), {0.31347, 0.32346}}});
    // Illuminant A is a black body, which the approximation meets to its stated accuracy.
    expectValues({"color_spaces"}, 4e-4, {{xy("cct_to_xyz(2856, 0)"), {kA.x, kA.y}}});

    Frame inputs(4, 1);
    inputs.pixels = {{3950, 0}, {4050, 0}, {4000, 0}, {4000, 0.01f}};
    const auto uv =
        evaluate({"color_spaces"},
                 "({ float3 c = cct_to_xyz(in.x, in.y); V2(4 * c.x, 6 * c.y) / (c.x + 15 * c.y + 3 * c.z); })", inputs)
            .pixels;
    // The chord from 3950 K to 4050 K stands in for the tangent of the locus at 4000 K, in the CIE
    // 1960 u, v plane where tint is measured.
    const double along[] = {uv[1][0] - uv[0][0], uv[1][1] - uv[0][1]};
    const double across[] = {uv[3][0] - uv[2][0], uv[3][1] - uv[2][1]};
    EXPECT_NEAR(std::hypot(across[0], across[1]), 0.01, 1e-6);
    // This is the cosine of the angle between the two directions; 1e-3 allows about 0.06 degrees
    // from a right angle.
    EXPECT_NEAR((along[0] * across[0] + along[1] * across[1]) / std::hypot(along[0], along[1]) / 0.01, 0, 1e-3);
    EXPECT_LT(across[1], 0) << "a positive tint goes towards magenta";
}

}  // namespace
}  // namespace vl::test

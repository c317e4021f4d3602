/*
 * Checks the kernels' colour models, saturation and contrast helpers, and hue curves by evaluating
 * snippets of kernel code. Each model is first run there and back over a frame of colours, then
 * compared with coordinates worked out by hand. The remaining tests give expected values as
 * formulas, so the literals show how a number comes about. Where a single value cannot show the
 * behaviour, as with a curve that must keep rising, a whole ramp is evaluated and neighbouring
 * pixels are compared.
 */
#include <cmath>

#include "tests/kernels/GpuHarness.h"

namespace vl::test {
namespace {

// Loaded together for all models; cylindrical_ab has no entry of its own here although it is
// tested with the others.
const std::vector<std::string> kModels{"dctl_spherical", "dctl_cylindrical", "dctl_hsv", "dctl_hsmin", "dctl_hcmean"};

TEST(ColorModels, EveryModelGivesBackItsInput) {
    // Channels reach below zero, but no colour comes near the models' poles at a mean or a maximum of 0.
    Frame colours = noiseFrame(500, 1, -0.2f, 2);
    // A colour whose channels sum to less than 0.5 gets red 1. With the others no lower than -0.2
    // its sum is then at least 0.6 and its maximum at least 1. The fourth channel is cleared
    // because the whole pixel is compared.
    for (Pixel& p : colours.pixels) p = {p[0] + p[1] + p[2] < 0.5f ? 1.0f : p[0], p[1], p[2], 0};
    // The special colours go in after the loop, which would have turned this black into red. They
    // cover black, grey, a hue just beside the seam at red, and a colour with every channel
    // negative.
    colours.pixels.at(0) = {0, 0, 0, 0};
    colours.pixels.at(1) = {0.18f, 0.18f, 0.18f, 0};
    colours.pixels.at(2) = {1, 0, 1e-8f, 0};
    colours.pixels.at(3) = {-0.5f, -0.25f, -0.125f, 0};
    for (const std::string model : {"spherical", "cylindrical", "cylindrical_ab", "hsv", "hsmin", "hcmean"}) {
        const Frame back = evaluate(kModels, model + "_to_rgb(rgb_to_" + model + "(in.xyz))", colours);
        EXPECT_TRUE(framesNear(back, colours, 3e-6)) << model;
    }
}

TEST(ColorModels, KnownColoursHaveTheirCoordinates) {
    // The angle between a primary and the grey diagonal, about 54.7 degrees: the cosine is (1, 0,
    // 0) · (1, 1, 1) / √3.
    const double primary = std::acos(1 / std::sqrt(3.0));
    // Greys have hue 0, and the negative grey lies at the angle π. In hcmean (0, -3, 0) is
    // opposite green, 2π/3 - π = -π/3, while its negative mean turns the cylindrical hue round to
    // 2π/3. For HSV, (2, 1.5, 1) has green halfway between minimum and maximum, so its hue is half
    // of π/3.
    expectValues(kModels, 1e-6,
                 {
                     {"rgb_to_spherical(V3(1, 0, 0))", {0, primary, 1}},
                     {"rgb_to_spherical(V3(0, 2, 0))", {2 * pi / 3, primary, 2}},
                     {"rgb_to_spherical(V3(0, 0, 1))", {4 * pi / 3, primary, 1}},
                     {"rgb_to_spherical(V3(0.3f, 0.3f, 0.3f))", {0, 0, 0.3 * std::sqrt(3.0)}},
                     {"rgb_to_spherical(V3(-1, -1, -1))", {0, pi, std::sqrt(3.0)}},
                     {"rgb_to_spherical(V3(0.7f, -0.1f, 0.4f))", values(reference::spherical({0.7, -0.1, 0.4}))},
                     {"rgb_to_cylindrical(V3(3, 0, 0))", {0, 1, 1}},
                     {"rgb_to_cylindrical(V3(0, 0, 6))", {4 * pi / 3, 1, 2}},
                     {"rgb_to_cylindrical(V3(1, -1, 0))", {0, 0, 0}},
                     {"rgb_to_cylindrical_ab(V3(0, 6, 0))", {2, -0.5, std::sqrt(0.75)}},
                     {"rgb_to_hcmean(V3(0, 6, 0))", {2 * pi / 3, 2, 2}},
                     // Hues alone, from -π to π; the cylindrical one of a colour whose mean is 0 is its chroma's.
                     {"V3(hcmean_hue(V3(0, -3, 0)), cylindrical_hue(V3(0, -3, 0)), cylindrical_hue(V3(1, -1, 0)))",
                      {-pi / 3, 2 * pi / 3, -pi / 6}},
                     {"rgb_to_hsv(V3(2, 1.5f, 1))", {pi / 6, 0.5, 2}},
                     {"rgb_to_hsv(V3(0, 1, 0.5f))", {5 * pi / 6, 1, 1}},
                     {"rgb_to_hsv(V3(0.5f, 0, 1))", {3 * pi / 2, 1, 1}},
                     {"rgb_to_hsv(V3(1, 0, 0.5f))", {11 * pi / 6, 1, 1}},
                     {"rgb_to_hsv(V3(0, 0, 0))", {0, 0, 0}},
                     {"hsv_to_rgb(V3(deg_to_rad(34), 0.4f, 1))", {1, 0.826667, 0.6}},
                     {"hsv_to_rgb(V3(-2 * PI, 1, 1))", {1, 0, 0}},
                     {"rgb_to_hsmin(V3(1, 2, 4))", {11 * pi / 9, 1.5, 1}},
                     {"rgb_to_hsmin(V3(-1, 0, 0))", {pi, 0, -1}},
                 });
}

TEST(ColorOps, PictureBoundsAndChartCoordinates) {
    // Returns first and last column, then first and last row, all inclusive. At 2.4 a width of
    // 1920 needs 800 rows, which leaves 140 above and below: 140 to 939. For 101 × 50 at 1,
    // columns 25 to 75 leave 25 free on either side.
    const auto bounds = [](const std::string& arguments) {
        return "({ image_bounds_rect_t b = get_image_bounds(" + arguments + "); (int4)(b.x_bounds, b.y_bounds); })";
    };
    expectValues({"dctl_color_ops"}, 1e-6,
                 {
                     {bounds("1920, 1080, 2.4f"), {0, 1919, 140, 939}},
                     {bounds("1920, 1080, 1"), {420, 1499, 0, 1079}},
                     {bounds("1920, 1080, 1920.0f / 1080"), {0, 1919, 0, 1079}},
                     {bounds("101, 50, 1"), {25, 75, 0, 49}},
                     {"scale_inputs_for_charts(1920, 1080, 1919, 139, 2.4f)", {1, 0}},
                     {"scale_inputs_for_charts(1920, 1080, 0, 939, 2.4f)", {0, 1}},
                     {"scale_inputs_for_charts(1920, 1080, 959, 1079, 1)", {0.5, 1}},
                 });
}

TEST(ColorOps, SaturationQualifiersAndContrast) {
    // With a limit of 1 the curve is straight up to 0.7 and rolls off above. This scale makes the
    // largest input meet the limit: 3 lies 2.3 past the knee and must come out 0.3 past it.
    const double scale = 2.3 / std::pow(std::pow(0.3 / 2.3, -1.5) - 1, 1 / 1.5);
    // The same roll-off for the input 1.5, which is 0.8 past the knee.
    const double rolledOff = 0.7 + 0.8 / std::pow(1 + std::pow(0.8 / scale, 1.5), 1 / 1.5);
    // A limit of 0 gives the grey of equal length, not of equal mean: (2, 6, 3) has length 7, so
    // each channel is 7 / √3. The half-plane qualifier measures only along the line between its
    // points: (1, 9) is a quarter of the way, and 6t⁵ - 15t⁴ + 10t³ at 0.25 is 53 / 512. The
    // contrast bump takes an input three stops above 0.18 to 3.5 stops.
    expectValues(
        {"dctl_color_ops"}, 1e-5,
        {
            {"({ make_sat_matrix(m, 0.5f, splat3(1 / 3.0f)); mv_33_3(m, V3(6, 3, 0)); })", {4.5, 3, 1.5}},
            {"({ make_sat_matrix(m, 0, V3(0.5f, 0.25f, 0)); mv_33_3(m, V3(1, 1, 2)); })", {2, 1, 0}},
            {"luminance(V3(1, 10, 100))", {0.212639 + 7.15169 + 7.2192}},
            {"V3(limit_saturation_curve(0.6f, 3, 1), limit_saturation_curve(1.5f, 3, 1), limit_saturation_curve(3, 3, "
             "1))",
             {0.6, rolledOff, 1}},
            {"V2(limit_saturation_curve(2.5f, 3, 3), limit_saturation_curve(2.5f, 3, 0))", {2.5, 0}},
            {"V2(limit_saturation_curve(1, 1, 1.2f), limit_saturation_curve(0.8f, 1, 1.2f))", {1.2, 0.8}},
            {"limit_saturation(V3(2, 6, 3), PI, 0)", {7 / std::sqrt(3.0), 7 / std::sqrt(3.0), 7 / std::sqrt(3.0)}},
            {"qualify_half_ab(V2(1, 9), V2(0, 1), V2(4, 1))", {53 / 512.0}},
            {"V2(qualify_half_ab(V2(-1, 0), V2(0, 1), V2(4, 1)), qualify_half_ab(V2(5, 0), V2(0, 1), V2(4, 1)))",
             {0, 1}},
            {"smoothed_nonnegative_dot_product_2d(V2(3, 4), V2(6, 8))", {50}},
            {"smoothed_nonnegative_dot_product_2d(V2(1, 1), V2(2, 0))", {4 * std::sqrt(2.0) * (1 - std::sqrt(0.5))}},
            {"smoothed_nonnegative_dot_product_2d(V2(-1, 1), V2(2, 0))", {0}},
            {"localized_contrast_bump(0.18f * 8, 1.5f, 1, 2)", {0.18 * std::exp2(3 + 0.5 * 0.5 * 2)}},
            {"V2(localized_contrast_bump(-1, 1.5f, 1, 2), localized_contrast_bump(0.7f, 1, 1, 2))", {-1, 0.7}},
        });
}

TEST(ColorOps, ASaturationExpansionRisesSteadilyPastItsLimit) {
    // From 1 to 1.2 the inverse of the roll-off has its pole at 1.042; past 1 the curve must go on with slope 1.
    expectValues({"dctl_color_ops"}, 1e-6,
                 {
                     {"V3(limit_saturation_curve(1.02f, 1, 1.2f), limit_saturation_curve(1.04f, 1, 1.2f), "
                      "limit_saturation_curve(1.042f, 1, 1.2f))",
                      {1.22, 1.24, 1.242}},
                     {"V2(limit_saturation_curve(1.05f, 1, 1.2f), limit_saturation_curve(3, 1, 1.2f))", {1.25, 3.2}},
                 });
    // Inputs from 0 to 1.999 in steps of 0.001, close enough together to land on both sides of the
    // pole.
    const Frame ramp = makeFrame(2000, 1, [](int x, int) { return Pixel{x * 0.001f}; });
    const Frame curve = evaluate({"dctl_color_ops"}, "limit_saturation_curve(in.x, 1, 1.2f)", ramp);
    for (int x = 1; x < ramp.width; ++x) {
        // At slope 1 a step is about 0.001. The bound of 0.01 leaves room for a steeper stretch
        // below 1 but catches a jump, and the lower bound catches a fall.
        const float step = curve.at(x, 0)[0] - curve.at(x - 1, 0)[0];
        ASSERT_TRUE(step >= 0 && step < 0.01f) << "from " << ramp.at(x - 1, 0)[0] << " to " << ramp.at(x, 0)[0];
    }
}

TEST(ColorOps, TurningAHueKeepsTheMeanAndTheDistanceFromGrey) {
    const reference::Vec colour{0.7, -0.1, 0.4};
    // The colour's hue is about 5.62, so adding 0.5 stays below 2π and the expected value needs no
    // wrapping. A turn of more than about 0.66 would.
    const reference::Vec turned = reference::spherical(colour);
    const auto turn = [](const std::string& angle) {
        return "({ float3 t = turn_hue(V3(0.7f, -0.1f, 0.4f), " + angle + "); rgb_to_spherical(t); })";
    };
    // A third of a turn carries red wholly onto green. The cosine 0 and sine 1 stand for a quarter
    // turn, whose result still sums to 3; a grey does not move.
    expectValues({"dctl_color_ops"}, 2e-6,
                 {
                     {"turn_hue(V3(3, 0, 0), 2 * PI / 3)", {0, 3, 0}},
                     {"turn_hue_cos_sin(V3(0, 0, 3), 0, 1)", {1 + std::sqrt(3.0), 1 - std::sqrt(3.0), 1}},
                     {"turn_hue(V3(0.5f, 0.5f, 0.5f), 1)", {0.5, 0.5, 0.5}},
                     {turn("0.5f"), {turned[0] + 0.5, turned[1], turned[2]}},
                     {turn("-0.5f"), {turned[0] - 0.5, turned[1], turned[2]}},
                 });
}

TEST(HueCurves, MoveTheSelectedHueAndRejoinTheIdentity) {
    // The selected hue 0.1 lies so near the seam that its left bound, 0.65 below it, wraps. The right is 1.25 above.
    const std::string p = "make_control_params(0.1f, 0.5f, 0.2f, 0.2f, 0.5f, 1)";
    const auto curve = [&](const std::string& hue) { return "single_hue_v_hue_curve(" + hue + ", " + p + ")"; };
    // Each side is a cubic from the selected hue, moved to 0.3 with slope 0.5, to its bound, where
    // the slope is 1. Halfway along, such a cubic is the mean of its ends plus width × (first
    // slope - last slope) / 8. Thus 0.725 is halfway from 0.1 to 1.35, and 2π - 0.225 halfway from
    // -0.55 to 0.1. Hues beyond the bounds come back unchanged.
    expectValues(
        {"dctl_hvh"}, 3e-6,
        {
            {"get_bounds(" + p + ")", {2 * pi - 0.55, 1.35}},
            {"get_bounds(make_control_params(3, 1, -0.5f, 0, 0.5f, 1.5f))", {3 - 1.1 * 1.75, 3 + 1.25 * 1.75}},
            {curve("0.1f"), {0.3}},
            {curve("0.725f"), {(0.3 + 1.35) / 2 + 1.25 * (0.5 - 1) / 8}},
            {curve("2 * PI - 0.225f"), {2 * pi + (-0.55 + 0.3) / 2 + 0.65 * (1 - 0.5) / 8}},
            {"V3(" + curve("1.35f") + ", " + curve("3") + ", " + curve("5") + ")", {1.35, 3, 5}},
            {"single_hue_v_hue_curve(1.1f, make_control_params(1, 1, 0, 0, 0, 1))", {1.1}},
            {"V2(complementary_hue_v_hue_curve(0.1f, " + p + "), complementary_hue_v_hue_curve(PI + 0.1f, " + p + "))",
             {0.3, pi + 0.3}},
        });
}

TEST(HueCurves, TheSkinCompressorTurnsAndGathersHuesAroundSkin) {
    // The change of hue, and the saturation and mean, of a colour `offset` radians from the reference skin hue.
    const auto compress = [](const std::string& offset, const std::string& settings) {
        // Subtracting the hue at the end leaves its change in the first channel, so the rows need
        // not know the skin hue. Saturation 0.3 and mean 2 must come through untouched.
        return "({ color_space_t w = make_color_space(PRIMARIES_DWG, TF_LINEAR);"
               "   float hue = get_skin_vec_cylindrical(w).x + " +
               offset +
               ";"
               "   float3 rgb = skin_compressor(cylindrical_to_rgb(V3(hue, 0.3f, 2)), make_sc_params(" +
               settings +
               "), w);"
               "   rgb_to_cylindrical(rgb) - V3(hue, 0, 0); })";
    };
    // Turns are given in degrees: 10 is π/18, and 120 is held at 75. A first setting of 90 moves
    // the centre, so a colour π/2 away is turned like skin. At 0.325, halfway to the bound at
    // 0.65, the change is 0.65 × (0 - 1) / 8, the cubic's value for slope 0 at the centre. The
    // opposite hue moves only with COMPLEMENTARY_HUES.
    expectValues({"dctl_hvh"}, 1e-5,
                 {
                     {compress("0", "0, 0, 10, 0, 0.2f, SINGLE_HUE"), {pi / 18, 0.3, 2}},
                     {compress("0", "0, 0, 120, 0, 0.2f, SINGLE_HUE"), {75 * pi / 180, 0.3, 2}},
                     {compress("PI / 2", "90, 0, 10, 0, 0.2f, SINGLE_HUE"), {pi / 18, 0.3, 2}},
                     {compress("0.325f", "0, 1.5f, 0, 0, 0.2f, SINGLE_HUE"), {-0.65 / 8, 0.3, 2}},
                     {compress("PI", "0, 0, 10, 0, 0.2f, SINGLE_HUE"), {0, 0.3, 2}},
                     {compress("PI", "0, 0, 10, 0, 0.2f, COMPLEMENTARY_HUES"), {pi / 18, 0.3, 2}},
                 });
    // The cylindrical model has no hue for a colour whose mean is 0; it passes as it is, and so does every colour
    // when the curve is the identity.
    const std::string w = "make_color_space(PRIMARIES_DWG, TF_LINEAR)";
    // The tolerance is tighter than above because these colours should come back as they went in.
    // The second row moves only the centre, by 5 degrees, with no turn and no gathering, which
    // leaves the curve an identity.
    expectValues(
        {"dctl_hvh"}, 1e-7,
        {
            {"skin_compressor(V3(0.5f, -0.25f, -0.25f), make_sc_params(0, 0.5f, 10, 0, 0.2f, SINGLE_HUE), " + w + ")",
             {0.5, -0.25, -0.25}},
            {"skin_compressor(V3(0.3f, 0.2f, 0.1f), make_sc_params(5, 0, 0, 0, 0.2f, SINGLE_HUE), " + w + ")",
             {0.3, 0.2, 0.1}},
        });
}

}  // namespace
}  // namespace vl::test

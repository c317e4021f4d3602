#include <cmath>

#include "tests/support/SplineReference.h"
#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

/// The spread of the preset "Default": y is log10 of the spread at x thousandths of the frame width.
const double kX[] = {0, 3.16, 10, 31.6, 100, 316, 1000};
const double kY[] = {-1.8, -2.9, -3.5, -4.3, -5.4, -6.8, -8.9};

struct Diffusion : ToolTest {
    Diffusion() {
        runAlone("df_");
        host::Instance::Edits points;
        for (int i = 0; i < 7; ++i) {
            points.emplace_back("df_x_pos_" + std::to_string(i), kX[i]);
            points.emplace_back("df_y_pos_" + std::to_string(i), kY[i]);
        }
        instance.set(points).require("the default filter's curve");
    }
};

/// The fall-off between the points, in double precision.
double fallOff(double u) {
    reference::Points points;
    for (int i = 0; i < 7; ++i) points.emplace_back(kX[i], kY[i]);
    return reference::monotoneSpline(points, u);
}

TEST_F(Diffusion, AFlatFrameStaysFlatAndTheBoostMovesEachChannelAwayFromTheSmallest) {
    const Frame flat(48, 27, {0.2f, 0.4f, 0.8f, 1});
    const std::tuple<bool, double, Pixel> cases[] = {
        {false, 1, {0.2f, 0.4f, 0.8f, 1}},
        {false, 10, {0.2f, 0.4f, 0.8f, 1}},
        {true, 1, {0.2f, 0.42f, 0.86f, 1}},  // c + 0.1 (c - min)
        {true, 10, {0.2f, 0.6f, 1.4f, 1}},   // min + 2 (c - min)
    };
    for (const auto& [boost, strength, expected] : cases) {
        instance.set({{"df_saturation_boost", int{boost}}, {"df_base_strength", strength}}).require("diffusion");
        EXPECT_TRUE(framesNear(render(flat), Frame(48, 27, expected), 2e-6)) << boost << ", " << strength;
    }
}

TEST_F(Diffusion, AnImpulseSpreadsAsTheNormalisedFallOffRoundThePaddedField) {
    // A frame of 32 × 24 is transformed in a field of 36 × 32. The spread's x is in thousandths of the frame width.
    const int width = 32, height = 24, fieldWidth = 36, fieldHeight = 32;
    Frame source(width, height, {0, 0, 0, 1});
    source.at(16, 12) = {100, 50, 25, 1};
    const auto element = [&](int ex, int ey) {
        const int dx = ex > fieldWidth / 2 ? fieldWidth - ex : ex, dy = ey > fieldHeight / 2 ? fieldHeight - ey : ey;
        return std::pow(10, fallOff(std::hypot(dx, dy) * 1000 / width));
    };
    double total = 0;
    for (int ey = 0; ey < fieldHeight; ++ey) {
        for (int ex = 0; ex < fieldWidth; ++ex) total += element(ex, ey);
    }

    instance.set({{"df_saturation_boost", 0}, {"df_base_strength", 10.0}}).require("only the diffused frame");
    const Frame frame = render(source);
    const double peak = 100 * element(0, 0) / total;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double share =
                element((x - 16 + fieldWidth) % fieldWidth, (y - 12 + fieldHeight) % fieldHeight) / total;
            for (int c = 0; c < 3; ++c) {
                ASSERT_NEAR(frame.at(x, y)[c], source.at(16, 12)[c] * share, 2e-6 * peak) << x << ", " << y;
            }
        }
    }
}

TEST_F(Diffusion, TheFallOffIsDrawnAcrossTheMiddleBand) {
    // 16:9, so the curve's chart is the band of 2.40 in the middle: 400 rows from row 70 down, a decade a tenth. Chart
    // x runs from 1/960 at the first column to 1 at the last.
    const Frame source = opaque(noiseFrame(960, 540, 0, 0.5f));
    instance.set({{"df_draw_falloff", 1}, {"df_base_strength", 0.0}}).require("draw the fall-off");
    const Frame frame = render(source);
    for (const int column : {0, 479, 959}) {
        const double curve = fallOff((column + 1) / 960.0 * 1000) / 10 + 1;
        int white = 0;
        for (int row = 0; row < 540; ++row) {
            const double fromTop = 539 - row, y = 1 - (fromTop - 70 + 1) / 400;
            const bool isWhite = frame.at(column, row) == Pixel{1, 1, 1, 1};
            white += isWhite;
            if (std::abs(y - curve) < 0.0015) {
                EXPECT_TRUE(isWhite) << column << ", " << row;
            } else if (std::abs(y - curve) > 0.0025) {
                EXPECT_EQ(frame.at(column, row), source.at(column, row)) << column << ", " << row;
            }
        }
        EXPECT_GT(white, 0) << column;
    }
}

TEST_F(Diffusion, BarsAreUntouchedAndNoStrengthOffOrSpatiallyBypassedGivesTheInput) {
    const Frame source = opaque(noiseFrame(64, 36, 0, 4));
    instance.set({{"adv_use_timeline_aspect_ratio", 0}, {"adv_aspect_ratio_override", 2.4}, {"df_base_strength", 10.0}})
        .require("letterboxed diffusion");
    const Frame frame = render(source);
    for (int y = 0; y < 36; ++y) {
        int same = 0;
        for (int x = 0; x < 64; ++x) same += frame.at(x, y) == source.at(x, y);
        const bool bar = y < 5 || y > 30;  // 64 / 2.4 = 26 rows of picture
        EXPECT_TRUE(bar ? same == 64 : same == 0) << same << " pixels of row " << y << " are unchanged";
    }

    instance.set("df_base_strength", 0.0).require("no strength");
    EXPECT_EQ(render(source), source);
    instance.set({{"df_base_strength", 10.0}, {"df_enable", 0}}).require("off");
    EXPECT_EQ(render(source), source);
    instance.set({{"df_enable", 1}, {"spatial_bypass", 1}}).require("spatial bypass");
    EXPECT_EQ(render(source), source);
}

TEST_F(Diffusion, PointsOutOfOrderAndARisingTailStillKeepAFlatFrameFlat) {
    // From a look file: x positions that do not increase, and a last point far above the one before it, stretched so
    // that most of the field lies beyond it.
    instance
        .set({{"df_x_pos_3", 10.0},
              {"df_x_pos_5", 50.0},
              {"df_y_pos_5", -10.0},
              {"df_y_pos_6", 0.0},
              {"df_overall_radius", 0.001},
              {"df_saturation_boost", 0}})
        .require("a broken curve");
    const Frame flat(40, 30, {0.3f, 0.6f, 0.9f, 1});
    EXPECT_TRUE(framesNear(render(flat), flat, 1e-5));
    Frame spot = flat;
    spot.at(20, 15) = {1000, 1000, 1000, 1};
    const Frame frame = render(spot);
    EXPECT_TRUE(std::ranges::all_of(frame.pixels, [](const Pixel& p) { return std::isfinite(p[0]); }));
}

// The convolution goes through two FFTs, whose rounding errors scale with the brightest pixels of the whole frame; the
// greys here reach 1e4 beside colours near 0.05. The OpenCL and the Metal engine round differently within that.
TEST_F(Diffusion, EverySliderGivesFinitePixels) {
    expectFiniteOverEverySlider(instance, "df_", rampsAndGreys(), 2e-4);
}

}  // namespace
}  // namespace vl::test

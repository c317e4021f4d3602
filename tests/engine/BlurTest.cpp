#include <cmath>

#include "tests/engine/EngineSupport.h"

namespace vl::test {
namespace {

Frame blurred(Gpu gpu, const Frame& source, const blur_params_t& params) {
    return runNodes(gpu, blurNodes(params, kOutputImage, gpu), source);
}

/// The share of each tap from the centre outward, for a blur that steps one pixel at a time.
std::vector<double> gaussian(double radius) {
    std::vector<double> weights;
    double total = -1;
    for (int r = 0; r <= int(3 * radius); ++r)
        total += 2 * weights.emplace_back(std::exp(-r * r / (3.5 * radius * radius)));
    for (double& weight : weights) weight /= total;
    return weights;
}

double tap(const std::vector<double>& weights, int offset) {
    return std::abs(offset) < std::ssize(weights) ? weights[std::abs(offset)] : 0;
}

Pixel grey(double value, float alpha = 0) { return {float(value), float(value), float(value), alpha}; }

TEST(Blur, AConstantImageStaysConstantAtEveryRadiusLevelAndSize) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        const std::pair<float, int> blurs[] = {{0.2f, 0}, {2, 0}, {6, 1}, {13, 2}, {50, 4}, {400, 7}, {3 << 16, 16}};
        for (const auto& [width, height] : {std::pair{64, 36}, {37, 5}, {1, 9}, {9, 1}, {1, 1}}) {
            const Frame flat(width, height, {0.25f, -2, 40, 0.5f});
            for (const auto& [pixels, level] : blurs) {
                EXPECT_TRUE(framesNear(blurred(gpu, flat, blurOf(flat, pixels, level)), flat, 2e-6))
                    << width << " x " << height << ", radius " << pixels;
            }
        }
    }
}

TEST(Blur, IsTheIdentityAtRadiusZeroAndWhenDisabled) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        const Frame source = noiseFrame(1921, 7);
        blur_params_t disabled = blurOf(source, 5, 0);
        disabled.enable = false;
        EXPECT_TRUE(framesNear(blurred(gpu, source, blurOf(source, 0, 0)), source, 0));
        EXPECT_TRUE(framesNear(blurred(gpu, source, disabled), source, 0));
    }
}

TEST(Blur, AnImpulseSpreadsAsTheGaussianAndKeepsItsAlpha) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        Frame source(64, 32);
        source.at(30, 15) = grey(1, 1);
        const auto weights = gaussian(2.5);
        const Frame expected = makeFrame(64, 32, [&](int x, int y) {
            return grey(tap(weights, x - 30) * tap(weights, y - 15), source.at(x, y)[3]);
        });
        EXPECT_TRUE(framesNear(blurred(gpu, source, blurOf(source, 2.5f, 0)), expected, 1e-7));

        blur_params_t fullQuality = blurOf(source, 2.5f, 3);
        fullQuality.blur_method = TEST_BLUR_METHOD_FULL_QUALITY;
        EXPECT_TRUE(framesNear(blurred(gpu, source, fullQuality), expected, 1e-7));
    }
}

TEST(Blur, AWideBlurStepsOverACoarseLevel) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        // A stripe that is exactly one column of level 2. Sampled bilinearly that is a tent, which the taps, 4 pixels
        // apart and reaching 40 (three radii, rounded up), then spread.
        const Frame source = makeFrame(128, 16, [](int x, int) { return grey(x / 4 == 16); });
        const Frame expected = makeFrame(128, 16, [](int x, int) {
            double sum = 0, total = 0;
            for (int offset = -40; offset <= 40; offset += 4) {
                const double weight = std::exp(-offset * offset / (3.5 * 12.5 * 12.5));
                sum += weight * std::max(0.0, 1 - std::abs(x + offset - 65.5) / 4);
                total += weight;
            }
            return grey(sum / total);
        });
        EXPECT_TRUE(framesNear(blurred(gpu, source, blurOf(source, 12.5f, 2)), expected, 1e-6));
    }
}

TEST(Blur, BarsPassThroughAndTapsReflectAtThePicturesEdges) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        const auto weights = gaussian(2.5);
        for (const float aspect : {4.0f, 1.0f}) {
            const int left = aspect == 1 ? 16 : 0, bottom = aspect == 4 ? 8 : 0;
            const int right = 63 - left, top = 31 - bottom;
            // Bright bars around a black picture with an impulse near each of two opposite corners. Each impulse has a
            // mirror image as far outside the edge as it is inside.
            const auto scene = [&](auto picture) {
                return makeFrame(64, 32, [&](int x, int y) {
                    return x < left || x > right || y < bottom || y > top ? grey(9, 1) : picture(x, y);
                });
            };
            const auto spread = [&](int at, int edge, int inward) {
                return tap(weights, at - edge - inward) + tap(weights, at - edge + inward);
            };
            const Frame source = scene([&](int x, int y) {
                return grey((x == left + 3 && y == bottom + 1) || (x == right - 1 && y == top - 2));
            });
            const Frame expected = scene([&](int x, int y) {
                return grey(spread(x, left, 3) * spread(y, bottom, 1) + spread(x, right, 1) * spread(y, top, 2));
            });
            EXPECT_TRUE(framesNear(blurred(gpu, source, blurOf(source, 2.5f, 0, aspect)), expected, 1e-7)) << aspect;
        }
    }
}

TEST(Blur, APictureOfOneRowReflectsOntoItself) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        const Frame source = makeFrame(8, 9, [](int, int y) { return grey(y == 4 ? 1 : 9); });
        EXPECT_TRUE(framesNear(blurred(gpu, source, blurOf(source, 2, 0, 8)), source, 1e-6));
    }
}

TEST(Blur, NonFiniteValuesEnterAsZeroAtEveryLevel) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        // At every level a NaN or an infinity would reach every pixel within three radii; the taps count it as 0.
        const Frame source = noiseFrame(48, 20);
        Frame spoiled = source, zeroed = source;
        const Pixel odd[] = {{NAN, 0.5f, 0.5f, 1}, {INFINITY, -INFINITY, 1, NAN}, {3e38f, 3e38f, -3e38f, 1}};
        for (int i = 0; i < 3; ++i) {
            spoiled.at(10 + 12 * i, 4 + 5 * i) = odd[i];
            for (int c = 0; c < 4; ++c) zeroed.at(10 + 12 * i, 4 + 5 * i)[c] = std::isfinite(odd[i][c]) ? odd[i][c] : 0;
        }
        for (const auto& [pixels, level] : {std::pair{2.5f, 0}, {6.0f, 1}, {24.0f, 3}}) {
            const blur_params_t blur = blurOf(source, pixels, level);
            EXPECT_TRUE(framesNear(blurred(gpu, spoiled, blur), blurred(gpu, zeroed, blur), 0)) << "level " << level;
        }
    }
}

TEST(MipChain, AveragesBlocksAndDropsAnOddLastColumnOrRow) {
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        // 5 × 3 halves to 2 × 1 and then to 1 × 1, which every deeper level repeats: the mean of the first 4 × 2
        // pixels.
        const Frame source = makeFrame(5, 3, [](int x, int y) { return grey(x + 10 * y, 1); });
        for (int level : {2, 9, 16}) {
            const blur_params_t sampleOnly = blurOf(source, 0, level);
            // The first pass alone, so the run also has to bring a texture out as the frame.
            EXPECT_TRUE(framesNear(runNodes(gpu, {blurNodes(sampleOnly, kOutputImage, gpu)[0]}, source),
                                   Frame(5, 3, grey(6.5, 1)), 1e-6))
                << level;
        }
    }
}

}  // namespace
}  // namespace vl::test

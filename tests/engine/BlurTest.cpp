#include <algorithm>
#include <array>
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

/// The blur worked out in double precision as the two passes define it: each level averages blocks of 2 × 2 of the
/// one above, and the first pass samples its level bilinearly at the frame's pixel centres, clamped to the edge.
class ReferenceBlur {
public:
    using Image = std::vector<std::array<double, 4>>;

    ReferenceBlur(const Frame& source, const blur_params_t& params)
        : _width(source.width), _height(source.height), _params(params) {
        Image level(source.pixels.size());
        for (size_t i = 0; i < level.size(); ++i) {
            for (int c = 0; c < 4; ++c) level[i][c] = std::isfinite(source.pixels[i][c]) ? source.pixels[i][c] : 0;
        }
        int w = _width, h = _height;
        const int lod = params.blur_method == TEST_BLUR_METHOD_FULL_QUALITY ? 0 : params.mipmap_level;
        for (int l = 0; l < std::min(lod, MAXMIPS - 1) && (w > 1 || h > 1); ++l) {
            const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
            Image next(static_cast<size_t>(nw) * nh);
            for (int y = 0; y < nh; ++y) {
                for (int x = 0; x < nw; ++x) {
                    for (int c = 0; c < 4; ++c) {
                        const auto at = [&](int i, int j) { return level[std::min(j, h - 1) * w + std::min(i, w - 1)][c]; };
                        next[y * nw + x][c] =
                            (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4;
                    }
                }
            }
            level = std::move(next);
            w = nw;
            h = nh;
        }
        _level = std::move(level);
        _levelWidth = w;
        _levelHeight = h;
        _step = 1 << lod;
        const double radius = double(params.blur_radius) * _width / 4;
        _reach = params.enable ? int(3 * float(radius)) : 0;
        if (_reach > 0) _reach = (_reach + _step - 1) / _step * _step;
        _radius = radius;
        // The picture, as the frame's aspect ratio gives it.
        const bool letterbox = double(_width) / _height < params.active_aspect_ratio;
        const int top = letterbox ? (_height - int(_width / params.active_aspect_ratio)) / 2 : 0;
        const int side = letterbox ? 0 : (_width - int(_height * params.active_aspect_ratio)) / 2;
        _columns = {side, _width - side - 1};
        _rows = {top, _height - top - 1};
    }

    Frame result() const {
        Image across(static_cast<size_t>(_width) * _height);
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                across[y * _width + x] = pass(x, y, [&](int i, int j) { return sample(i, j); }, true);
            }
        }
        return makeFrame(_width, _height, [&](int x, int y) {
            const auto value = pass(x, y, [&](int i, int j) { return across[j * _width + i]; }, false);
            return Pixel{float(value[0]), float(value[1]), float(value[2]), float(value[3])};
        });
    }

private:
    static int reflect(int c, std::pair<int, int> range) {
        const auto [first, last] = range;
        if (c >= first && c <= last) return c;
        const int span = last - first;
        if (span <= 0) return first;
        int t = (c - first) % (2 * span);
        if (t < 0) t += 2 * span;
        return first + (t > span ? 2 * span - t : t);
    }

    /// The level at the centre of pixel (x, y) of the frame.
    std::array<double, 4> sample(int x, int y) const {
        const double u = (x + 0.5) / _width * _levelWidth - 0.5, v = (y + 0.5) / _height * _levelHeight - 0.5;
        const int i = int(std::floor(u)), j = int(std::floor(v));
        const double a = u - i, b = v - j;
        const auto texel = [&](int p, int q) {
            return _level[std::clamp(q, 0, _levelHeight - 1) * _levelWidth + std::clamp(p, 0, _levelWidth - 1)];
        };
        std::array<double, 4> result{};
        for (int c = 0; c < 4; ++c) {
            result[c] = (1 - b) * ((1 - a) * texel(i, j)[c] + a * texel(i + 1, j)[c]) +
                        b * ((1 - a) * texel(i, j + 1)[c] + a * texel(i + 1, j + 1)[c]);
        }
        return result;
    }

    template <class Read>
    std::array<double, 4> pass(int x, int y, Read read, bool acrossRows) const {
        const std::array<double, 4> centre = read(x, y);
        const bool inside = x >= _columns.first && x <= _columns.second && y >= _rows.first && y <= _rows.second;
        if (!inside || _reach == 0) return centre;
        std::array<double, 4> sum{};
        double total = 0;
        for (int o = -_reach; o <= _reach; o += _step) {
            const double weight = std::exp(-double(o) * o / (3.5 * _radius * _radius));
            const auto tap = acrossRows ? read(reflect(x + o, _columns), y) : read(x, reflect(y + o, _rows));
            for (int c = 0; c < 3; ++c) sum[c] += weight * tap[c];
            total += weight;
        }
        for (int c = 0; c < 3; ++c) sum[c] /= total;
        sum[3] = centre[3];
        return sum;
    }

    int _width, _height;
    blur_params_t _params;
    Image _level;
    int _levelWidth = 0, _levelHeight = 0, _step = 1, _reach = 0;
    double _radius = 0;
    std::pair<int, int> _columns, _rows;
};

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

TEST(Blur, AgreesWithTheBlurInDoublePrecisionAtEveryRadiusFramingAndSize) {
    struct Framing {
        int width, height;
        float aspect;  // 0 for the frame's own
    };
    // A frame without bars, odd sizes that the levels do not divide, bars above and below, and bars at the sides.
    const Framing framings[] = {{64, 36, 0},     {61, 37, 0}, {80, 48, 2.39f}, {90, 40, 1.0f},
                                {128, 40, 2.39f}, {37, 5, 0},  {7, 1, 0}};
    // Radii in pixels and their levels: no taps, level 0 near its widest, each level from 1 to 4 with the reach
    // beyond the picture's edges in the smaller frames, and a level deeper than the chain goes.
    const std::pair<float, int> blurs[] = {{0.2f, 0}, {2.5f, 0}, {5.9f, 0}, {6, 1},   {11, 1},
                                           {13, 2},   {24, 3},   {50, 4},   {90, 9}};
    for (const Gpu gpu : kGpus) {
        SCOPED_TRACE(nameOf(gpu));
        for (const auto& [width, height, aspect] : framings) {
            const Frame source = noiseFrame(width, height);
            for (const auto& [pixels, level] : blurs) {
                const blur_params_t blur = blurOf(source, pixels, level, aspect);
                EXPECT_TRUE(framesNear(blurred(gpu, source, blur), ReferenceBlur(source, blur).result(), 1e-6))
                    << width << " x " << height << ", aspect " << aspect << ", radius " << pixels << ", level "
                    << level;
            }
            // Full quality steps one pixel at a time whatever the level: more taps than the weights worked out once.
            blur_params_t full = blurOf(source, 30, 3, aspect);
            full.blur_method = TEST_BLUR_METHOD_FULL_QUALITY;
            EXPECT_TRUE(framesNear(blurred(gpu, source, full), ReferenceBlur(source, full).result(), 1e-6))
                << width << " x " << height << ", full quality";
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

/*
 * Computes colour encodings, gamut conversions and hue models in double precision, as numbers for
 * tests to compare with. The tables of curves and gamuts are built on first use, live until the
 * program ends and can be searched by name. A conversion multiplies linear RGB into XYZ, adapts
 * the white and solves for the target's RGB, so no inverse matrix is stored. The cylindrical and
 * spherical models measure hue in radians, whereas fromHsv takes degrees.
 */
#include "tests/support/ColorReference.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vl::reference {
namespace {

using std::numbers::pi;

constexpr Chromaticity kAcesWhite{0.32168, 0.33767};

// Expansion along the first row. The indices wrap modulo 3, which builds the alternating signs
// into the products, so the terms are simply added.
double determinant(const Mat& m) {
    double sum = 0;
    for (int j = 0; j < 3; ++j) {
        sum += m[0][j] * (m[1][(j + 1) % 3] * m[2][(j + 2) % 3] - m[1][(j + 2) % 3] * m[2][(j + 1) % 3]);
    }
    return sum;
}

Vec whiteXYZ(Chromaticity c) { return {c.x / c.y, 1, (1 - c.x - c.y) / c.y}; }

Gamut gamut(const char* name, Chromaticity r, Chromaticity g, Chromaticity b, Chromaticity white) {
    Mat m{{{r.x, g.x, b.x}, {r.y, g.y, b.y}, {1 - r.x - r.y, 1 - g.x - g.y, 1 - b.x - b.y}}};
    // The columns hold the primaries at arbitrary brightness. These factors bring them to the
    // level at which RGB (1, 1, 1) adds up to the white with Y = 1.
    const Vec scale = solve(m, whiteXYZ(white));
    for (Vec& row : m) row = {row[0] * scale[0], row[1] * scale[1], row[2] * scale[2]};
    return {name, m, white};
}

// Rodrigues' formula. The axis must have length 1, or the result is distorted as well as turned;
// the angle is in radians.
Vec rotated(const Vec& v, const Vec& axis, double angle) {
    const double along = axis[0] * v[0] + axis[1] * v[1] + axis[2] * v[2];
    Vec result;
    for (int i = 0; i < 3; ++i) {
        const double cross = axis[(i + 1) % 3] * v[(i + 2) % 3] - axis[(i + 2) % 3] * v[(i + 1) % 3];
        result[i] = v[i] * std::cos(angle) + cross * std::sin(angle) + axis[i] * along * (1 - std::cos(angle));
    }
    return result;
}

}  // namespace

const std::vector<Curve>& curves() {
    using std::exp2, std::log10, std::log2, std::pow;
    static const double a = (exp2(18) - 16) / 117.45, b = (1023.0 - 95) / 1023, c = 95.0 / 1023;
    // t is the linear value that LogC4 encodes to 0, and s is the slope of the decoding curve
    // there, so the straight part below joins without a step or a kink.
    static const double s = 7 * std::log(2) * exp2(7 - 14 * c / b) / (a * b), t = (exp2(14 * (-c / b) + 6) - 64) / a;
    constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128;
    constexpr double c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
    // clang-format off
    static const std::vector<Curve> all{
        {"TF_LINEAR", [](double x) { return x; }, [](double v) { return v; }, -0.3},
        {"TF_ACESCC",
         [](double x) { return (log2(x <= 0 ? exp2(-16) : x < exp2(-15) ? exp2(-16) + x / 2 : x) + 9.72) / 17.52; },
         [](double v) { return v < (9.72 - 15) / 17.52 ? (exp2(17.52 * v - 9.72) - exp2(-16)) * 2
                                                       : exp2(17.52 * v - 9.72); }, -0.358},
        {"TF_ACESCCT",
         [](double x) { return x <= 0.0078125 ? 10.5402377416545 * x + 0.0729055341958355 : (log2(x) + 9.72) / 17.52; },
         [](double v) { return v <= 0.155251141552511 ? (v - 0.0729055341958355) / 10.5402377416545
                                                      : exp2(17.52 * v - 9.72); }, -0.3},
        {"TF_LOGC3",
         [](double x) { return x > 0.010591 ? 0.247190 * log10(5.555556 * x + 0.052272) + 0.385537
                                            : 5.367655 * x + 0.092809; },
         [](double v) { return v > 5.367655 * 0.010591 + 0.092809
                                   ? (pow(10, (v - 0.385537) / 0.247190) - 0.052272) / 5.555556
                                   : (v - 0.092809) / 5.367655; }, -0.3},
        {"TF_LOGC4",
         [](double x) { return x >= t ? (log2(a * x + 64) - 6) / 14 * b + c : (x - t) / s; },
         [](double v) { return v >= 0 ? (exp2(14 * (v - c) / b + 6) - 64) / a : v * s + t; }, -0.3},
        {"TF_DI",
         [](double x) { return x <= 0.00262409 ? x * 10.44426855 : (log2(x + 0.0075) + 7) * 0.07329248; },
         [](double v) { return v <= 0.02740668 ? v / 10.44426855 : exp2(v / 0.07329248 - 7) - 0.0075; }, -0.3},
        {"TF_REC709_OETF",
         [](double x) { return x > 0.018 ? 1.099 * pow(x, 0.45) - 0.099 : 4.5 * x; },
         [](double v) { return v > 0.081 ? pow((v + 0.099) / 1.099, 1 / 0.45) : v / 4.5; }, -0.3},
        {"TF_ST2084",
         [](double x) { const double y = pow(std::max(x, 0.0) / 0.018 / 10000, m1);
                        // Linear 0.018 stands for 1 cd/m², so 0.18 is 10, and 180 reaches the
                        // 10000 that encodes to 1. Negative light is raised to 0 first, because a
                        // fractional power of it would be NaN.
                        return pow((c1 + c2 * y) / (1 + c3 * y), m2); },
         [](double v) { const double p = pow(std::max(v, 0.0), 1 / m2);
                        return 0.018 * 10000 * pow(std::max(p - c1, 0.0) / (c2 - c3 * p), 1 / m1); }, 0},
    };
    // clang-format on
    return all;
}

const std::vector<Gamut>& gamuts() {
    static const std::vector<Gamut> all{
        gamut("PRIMARIES_AP0", {0.7347, 0.2653}, {0.0, 1.0}, {0.0001, -0.0770}, kAcesWhite),
        gamut("PRIMARIES_AP1", {0.713, 0.293}, {0.165, 0.830}, {0.128, 0.044}, kAcesWhite),
        gamut("PRIMARIES_AWG3", {0.6840, 0.3130}, {0.2210, 0.8480}, {0.0861, -0.1020}, kD65),
        gamut("PRIMARIES_AWG4", {0.7347, 0.2653}, {0.1424, 0.8576}, {0.0991, -0.0308}, kD65),
        gamut("PRIMARIES_DWG", {0.8000, 0.3130}, {0.1682, 0.9877}, {0.0790, -0.1155}, kD65),
        gamut("PRIMARIES_REC709", {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, kD65),
        gamut("PRIMARIES_REC2020", {0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}, kD65),
        gamut("PRIMARIES_XYZ", {1, 0}, {0, 1}, {0, 0}, kE),
        // XYZ scaled by the D65 white, with the diagonal rounded to six decimals as the plug-in defines it.
        {"PRIMARIES_XYZ_D65", {{{0.950456, 0, 0}, {0, 1, 0}, {0, 0, 1.089058}}}, kD65},
    };
    return all;
}

namespace {

template <class T>
const T& named(const std::vector<T>& all, const std::string& name) {
    for (const T& each : all) {
        if (each.name == name) return each;
    }
    // An unknown name throws here instead of answering with some other curve or gamut.
    throw std::invalid_argument("no reference for " + name);
}

}  // namespace

const Curve& curveNamed(const std::string& name) { return named(curves(), name); }

const Gamut& gamutNamed(const std::string& name) { return named(gamuts(), name); }

Vec convert(const Vec& rgb, const Gamut& from, const Gamut& to) {
    return solve(to.toXYZ, bradford(times(from.toXYZ, rgb), from.white, to.white));
}

Vec times(const Mat& m, const Vec& v) {
    Vec result;
    for (int i = 0; i < 3; ++i) result[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return result;
}

// Cramer's rule: each unknown is the determinant with its column replaced by v, over that of m. m
// must not be singular, or this divides by zero.
Vec solve(const Mat& m, const Vec& v) {
    Vec x;
    for (int column = 0; column < 3; ++column) {
        Mat replaced = m;
        for (int row = 0; row < 3; ++row) replaced[row][column] = v[row];
        x[column] = determinant(replaced) / determinant(m);
    }
    return x;
}

Vec bradford(const Vec& xyz, Chromaticity from, Chromaticity to) {
    const Mat toCones{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    Vec cones = times(toCones, xyz);
    // Each cone response is scaled by the ratio of the two whites, so the source white lands on
    // the target white and equal whites change nothing beyond rounding.
    for (int i = 0; i < 3; ++i) cones[i] *= times(toCones, whiteXYZ(to))[i] / times(toCones, whiteXYZ(from))[i];
    return solve(toCones, cones);
}

Vec labToXYZ(const Vec& lab, Chromaticity white) {
    constexpr double delta = 6.0 / 29;
    // The cube and the straight line meet at delta, since 3 × delta² × (6/29 - 4/29) is delta³.
    const auto expand = [](double f) { return f > delta ? f * f * f : 3 * delta * delta * (f - 4.0 / 29); };
    const double fy = (lab[0] + 16) / 116;
    return {whiteXYZ(white)[0] * expand(fy + lab[1] / 500), expand(fy), whiteXYZ(white)[2] * expand(fy - lab[2] / 200)};
}

Vec spherical(const Vec& rgb) {
    // Lays the grey axis along the first coordinate; the next turn, about that axis, then puts
    // pure red at hue 0.
    const Vec upright = rotated(rgb, {0, -std::sqrt(0.5), std::sqrt(0.5)}, -std::acos(1 / std::sqrt(3.0)));
    const Vec r = rotated(upright, {1, 0, 0}, 3 * pi / 4);
    // An angle away from grey: 0 for a positive neutral, about 0.955 for pure red, pi for a
    // negative neutral.
    const double saturation = std::atan2(std::hypot(r[1], r[2]), r[0]);
    // A negative neutral has no hue of its own.
    const double hue = std::abs(saturation - pi) < 1e-5 ? 0 : std::fmod(std::atan2(r[2], r[1]) + 2 * pi, 2 * pi);
    return {hue, saturation, std::hypot(r[0], r[1], r[2])};
}

Vec cylindrical(const Vec& rgb) {
    const double mean = (rgb[0] + rgb[1] + rgb[2]) / 3;
    // Hue and saturation are relative to the mean and would divide by zero. A colour such as (1,
    // -1, 0) also comes out as zeros.
    if (mean == 0) return {0, 0, 0};
    const double a = (rgb[0] - (rgb[1] + rgb[2]) / 2) / mean, b = std::sqrt(0.75) * (rgb[1] - rgb[2]) / mean;
    return {std::fmod(std::atan2(b, a) + 2 * pi, 2 * pi), std::hypot(a, b) / 3, mean};
}

Vec fromCylindrical(const Vec& c) {
    // Multiplies by the mean that cylindrical divided by, so colours with a negative mean come
    // back as well.
    const double a = c[2] * 3 * c[1] * std::cos(c[0]), b = c[2] * 3 * c[1] * std::sin(c[0]);
    return {2 * a / 3 + c[2], -a / 3 + c[2] + b / std::sqrt(3.0), -a / 3 + c[2] - b / std::sqrt(3.0)};
}

Vec toGamut(const Vec& xyz, Chromaticity from, const Gamut& gamut) {
    return solve(gamut.toXYZ, bradford(xyz, from, gamut.white));
}

Vec referenceSkin(const Gamut& gamut) { return toGamut(labToXYZ({61.645, 11.87, 16.125}, kD50), kD50, gamut); }

Vec fromSpherical(const Vec& hsv) {
    const auto [hue, saturation, value] = hsv;
    const Vec r{value * std::cos(saturation), value * std::cos(hue) * std::sin(saturation),
                value * std::sin(hue) * std::sin(saturation)};
    // The two turns of spherical undone, the last one first and with opposite angles.
    const Vec upright = rotated(r, {1, 0, 0}, -3 * pi / 4);
    return rotated(upright, {0, -std::sqrt(0.5), std::sqrt(0.5)}, std::acos(1 / std::sqrt(3.0)));
}

Vec fromHsv(double hueDegrees, double saturation, double value) {
    // Adding 360 before the second fmod brings negative hues round: -60 becomes 300, sector 5.
    const double sector = std::fmod(std::fmod(hueDegrees, 360) + 360, 360) / 60;
    const double chroma = value * saturation, rising = chroma * (1 - std::abs(std::fmod(sector, 2) - 1));
    const Vec sectors[6] = {{chroma, rising, 0}, {rising, chroma, 0}, {0, chroma, rising},
                            {0, rising, chroma}, {rising, 0, chroma}, {chroma, 0, rising}};
    const Vec& shape = sectors[int(sector) % 6];
    // Hue 90, saturation 0.5 and value 1 give a chroma of 0.5 and a rising part of 0.25; lifting
    // by value - chroma makes (0.75, 1, 0.5).
    return {shape[0] + value - chroma, shape[1] + value - chroma, shape[2] + value - chroma};
}

Vec compressGamut(const Vec& rgb) {
    const Vec thresholds{0.85, 0.8, 0.85}, powers{1.5, 1.75, 2.0};
    const double n = std::hypot(rgb[0], rgb[1], rgb[2]);
    Vec result = rgb;
    for (int i = 0; i < 3 && n > 0; ++i) {
        // How far the channel falls short of the colour's length, as a fraction of it. A positive
        // grey lies at 0.423, below the three thresholds, and is left as it is.
        const double over = (n - rgb[i]) / n - thresholds[i];
        if (over < 0) continue;
        // Leaves the threshold with slope 1 and levels off towards 1 - threshold, which pulls
        // negative channels up to 0 or above. For (1, 0, 0) green has over = 0.2, bent = 0.135 and
        // a result of 0.065.
        const double bent = over / std::pow(1 + std::pow(over / (1 - thresholds[i]), powers[i]), 1 / powers[i]);
        result[i] = n * (1 - thresholds[i] - bent);
    }
    return result;
}

}  // namespace vl::reference

// Colour science in double precision, written from the published definitions, for the GPU code to be measured against.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vl::reference {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

struct Chromaticity {
    double x, y;
};
inline constexpr Chromaticity kD65{0.3127, 0.3290}, kD50{0.34567, 0.35850}, kA{0.44757, 0.40745}, kE{1 / 3.0, 1 / 3.0};

struct Curve {
    const char* name;
    std::function<double(double)> encode, decode;
    double lowestCode;  ///< The curve does not give back codes below this.
};
/// In the order of transfer_function_e.
const std::vector<Curve>& curves();
/// The curve of that enumerator name; throws for any other.
const Curve& curveNamed(const std::string& name);

struct Gamut {
    const char* name;
    Mat toXYZ;
    Chromaticity white;
};
/// In the order of primaries_e.
const std::vector<Gamut>& gamuts();
/// The gamut of that enumerator name; throws for any other.
const Gamut& gamutNamed(const std::string& name);
/// Linear RGB from one gamut to another, adapted from the first's white to the second's by Bradford.
Vec convert(const Vec& rgb, const Gamut& from, const Gamut& to);

Vec times(const Mat& m, const Vec& v);
inline Vec times(const Vec& v, double k) { return {v[0] * k, v[1] * k, v[2] * k}; }
/// From `a` at 0 to `b` at 1.
inline Vec mix(const Vec& a, const Vec& b, double t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}
inline Vec grey(double level) { return {level, level, level}; }
/// The x for which m · x = v.
Vec solve(const Mat& m, const Vec& v);
Vec bradford(const Vec& xyz, Chromaticity from, Chromaticity to);
Vec labToXYZ(const Vec& lab, Chromaticity white);

/// (hue, saturation, value), by the two rotations that define the model.
Vec spherical(const Vec& rgb);
Vec fromSpherical(const Vec& hueSaturationValue);
/// (hue, saturation, mean) of the cylindrical model: a primary has the saturation 1, red the hue 0 and green 2π/3.
Vec cylindrical(const Vec& rgb);
Vec fromCylindrical(const Vec& hueSaturationMean);
/// The gamut's RGB of a colour whose XYZ is relative to the white `from`, adapted to the gamut's own white.
Vec toGamut(const Vec& xyz, Chromaticity from, const Gamut& gamut);
/// The one reference skin colour, linear in the gamut's primaries.
Vec referenceSkin(const Gamut& gamut);
/// The hexcone HSV model, with the hue in degrees.
Vec fromHsv(double hueDegrees, double saturation, double value);
/// The gamut compressor at the settings the plug-in always uses.
Vec compressGamut(const Vec& rgb);

}  // namespace vl::reference

/*
 * Turns a LUT's lattice into an image that can be graded, and the graded image into .cube text. An
 * export sizes a square with latticeSide, fills it with identityLattice, grades it like a picture
 * and hands the result to cubeText. Both ends rely on one pixel order: pixel p becomes line p of
 * the table, so neither can reorder without the other.
 */
#include "plugin/CubeFile.h"

#include <charconv>
#include <cmath>

#include "ofxsCore.h"
#include "tools/Options.h"

namespace vl {
namespace {

template <class Enum>
std::string nameOf(Enum value, std::initializer_list<Enumerator<Enum>> names) {
    for (const Enumerator<Enum>& entry : names) {
        if (entry.value == value) return entry.name;
    }
    // Reached by a value missing from the caller's list. The header is built first, and render_lut
    // has not opened its file by then.
    throw OFX::Exception::Suite(kOfxStatErrValue, "the encoding has no name in a LUT file");
}

/// The float's value to the nearest 1e-8, in fixed notation.
void appendValue(std::string& text, float value) {
    // The longest finite float takes 49 characters: a sign, 39 digits, the point and 8 decimals.
    char digits[64];
    const auto end =
        std::to_chars(digits, std::end(digits), static_cast<double>(value), std::chars_format::fixed, 8).ptr;
    text.append(digits, end);
}

}  // namespace

std::string primaries_to_str(primaries_e primaries) {
    return nameOf(primaries, {{PRIMARIES_AP0, "ACES AP0"},
                              {PRIMARIES_AP1, "ACES AP1"},
                              {PRIMARIES_AWG3, "AWG3"},
                              {PRIMARIES_AWG4, "AWG4"},
                              {PRIMARIES_DWG, "DWG"},
                              {PRIMARIES_REC709, "Rec709"},
                              {PRIMARIES_REC2020, "Rec2020"},
                              {PRIMARIES_XYZ, "XYZ"},
                              {PRIMARIES_XYZ_D65, "XYZ D65"}});
}

std::string transfer_function_to_str(transfer_function_e transferFunction) {
    return nameOf(transferFunction, {{TF_LINEAR, "Linear"},
                                     {TF_ACESCC, "ACEScc"},
                                     {TF_ACESCCT, "ACEScct"},
                                     {TF_LOGC3, "LogC3"},
                                     {TF_LOGC4, "LogC4"},
                                     {TF_DI, "DaVinci Intermediate"},
                                     {TF_REC709_OETF, "Rec709 OETF"},
                                     {TF_ST2084, "ST2084"}});
}

int latticeSide(int points) {
    // The cast comes first so that the product cannot overflow int. For 33 points, the root of
    // 35937 is about 189.6 and rounds up to 190, whose square leaves 163 pixels over.
    const double count = static_cast<double>(points) * points * points;
    return static_cast<int>(std::ceil(std::sqrt(count)));
}

std::vector<float> identityLattice(int points, int side) {
    std::vector<float> pixels(static_cast<size_t>(side) * side * 4, 0.0f);
    // Needs at least 2 points, or the divisor is 0. With 33 points, r = 16 gives 0.5 and r = 32
    // exactly 1.
    const auto last = static_cast<float>(points - 1);
    size_t p = 0;
    for (int b = 0; b < points; ++b) {
        for (int g = 0; g < points; ++g) {
            for (int r = 0; r < points; ++r, ++p) {
                float* pixel = &pixels[4 * p];
                pixel[0] = static_cast<float>(r) / last;
                pixel[1] = static_cast<float>(g) / last;
                pixel[2] = static_cast<float>(b) / last;
                pixel[3] = 1.0f;
            }
        }
    }
    return pixels;
}

std::string cubeText(const color_space_t& encoding, int points, std::span<const float> graded) {
    const size_t count = static_cast<size_t>(points) * points * points;
    std::string text = "# Generated in Vireloom\n\n# Primaries: " + primaries_to_str(encoding.primaries) +
                       "\n# Transfer Function: " + transfer_function_to_str(encoding.transfer_function) +
                       "\n\nLUT_3D_SIZE " + std::to_string(points) + "\n\n";
    // Three values of up to 11 characters, such as -0.12345678, and three separators make 36;
    // longer ones only make the string grow.
    text.reserve(text.size() + count * 36);
    for (size_t p = 0; p < count; ++p) {
        const float* pixel = &graded[4 * p];
        appendValue(text, pixel[0]);
        text += ' ';
        appendValue(text, pixel[1]);
        text += ' ';
        appendValue(text, pixel[2]);
        text += '\n';
    }
    return text;
}

}  // namespace vl

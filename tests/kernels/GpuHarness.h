// Evaluates expressions over the GPU library on the OpenCL device. An expression may yield an int, a float or a vector
// of up to four; ({ statements; value; }) serves where it needs variables, and `m` is a matrix to work in.
#pragma once

#include <numbers>

#include "tests/support/ColorReference.h"
#include "tests/support/TestSupport.h"

namespace vl::test {

inline constexpr double pi = std::numbers::pi;

/// A program text of the named headers (without ".h") followed by `body`, assembled as the plug-in's are.
std::string assembleTestProgram(const std::vector<std::string>& headers, const std::string& body);

/// The expression's value for each pixel, which it sees as the float4 `in`.
Frame evaluate(const std::vector<std::string>& headers, const std::string& expression, const Frame& inputs);

struct Case {
    std::string expression;
    std::vector<double> expected;
};

/// Each component must be within tolerance × max(1, |expected|).
void expectValues(const std::vector<std::string>& headers, double tolerance, const std::vector<Case>& cases);

inline std::vector<double> values(const reference::Vec& v) { return {v.begin(), v.end()}; }
inline reference::Vec rgbOf(const Pixel& p) { return {p[0], p[1], p[2]}; }
inline Pixel pixelOf(const reference::Vec& v) { return {float(v[0]), float(v[1]), float(v[2]), 0}; }

}  // namespace vl::test

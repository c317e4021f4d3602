// The film-stock presets of Curves as the plug-in publishes them: the luminance sliders of each preset and the channel
// sliders that the variants of one print film share.
#pragma once

#include <map>
#include <string>

#include "kernels/common/param_structs.h"

namespace vl::test {

/// One zone slider per column, in zone order.
struct Zones {
    double blacks = 0, undertones = 0, gamma = 0, highlights = 0, whites = 0;
};

struct CurvesPreset {
    curves_preset_e preset;
    Zones luminance, red, green, blue;
};

// clang-format off
inline constexpr Zones k2383Red{-0.1, 0, 0.1, -0.06, 0.71}, k2383Green{0.004, -0.16, -0.09, 0.16, -0.11},
                       k2383Blue{0.016, 0, -0.05, -0.16, -0.8};
inline constexpr Zones k3513Red{0, -0.3, 0, -0.04, 0.73}, k3513Green{0, 0.28, 0.02, 0, -0.3},
                       k3513Blue{0, 0.11, -0.11, 0.2, -1.09};

inline const CurvesPreset kCurvesPresets[] = {
    //                   blacks  undertones gamma  highlights whites
    {PRESET_NEUTRAL,     {0,     0,      0,     0,      0},     {}, {}, {}},
    {PRESET_2383,        {0.919, 0.24,   0.65,  -0.5,   -2.72}, k2383Red, k2383Green, k2383Blue},
    {PRESET_2383_SOFT,   {0.919, 0.24,   0.65,  -0.75,  -2.72}, k2383Red, k2383Green, k2383Blue},
    {PRESET_2383_SOFTER, {0.919, 0.24,   0.65,  -0.75,  -5.0},  k2383Red, k2383Green, k2383Blue},
    {PRESET_3513,        {0.77,  -0.28,  0.37,  -0.15,  -2.44}, k3513Red, k3513Green, k3513Blue},
    {PRESET_3513_SOFT,   {0.77,  -0.28,  0.37,  -0.4,   -2.44}, k3513Red, k3513Green, k3513Blue},
    {PRESET_3513_SOFTER, {0.77,  -0.28,  0.37,  -0.4,   -5.0},  k3513Red, k3513Green, k3513Blue},
    {PRESET_5207,        {0.75,  -0.37,  0.416, -0.292, -2.96},
                         {0,     0.069,  0.04,  -0.17,  -0.2},
                         {0.01,  0,      0,     0,      0.007},
                         {0.08,  0,      0,     -0.25,  -0.65}},
    {PRESET_5217,        {0.77,  -0.218, 0.393, -0.407, -3.15},
                         {-0.01, -0.029, 0.019, -0.126, 0.11},
                         {0.02,  0.075,  0.032, -0.039, -0.1},
                         {0.1,   -0.054, -0.018, -0.044, -0.66}},
    {PRESET_5219,        {0.71,  0,      0.43,  -0.47,  -2.62},
                         {0.03,  -0.038, 0.022, -0.06,  0.19},
                         {0.05,  0,      0.02,  0.05,   -0.19},
                         {0.13,  -0.092, 0.02,  -0.19,  -0.94}},
};
// clang-format on

/// The values of the 23 parameters that a preset controls: every row keeps the zones' positions and the white point
/// where a fresh instance has them.
inline std::map<std::string, double> controlledValues(const CurvesPreset& row) {
    std::map<std::string, double> values{
        {"cu_undertones_center", -3.5}, {"cu_highlights_center", 3.5}, {"cu_white_point", 10000}};
    const std::pair<const char*, const Zones*> groups[] = {
        {"lum", &row.luminance}, {"red", &row.red}, {"green", &row.green}, {"blue", &row.blue}};
    for (const auto& [group, zones] : groups) {
        const std::string prefix = std::string("cu_") + group + "_";
        values[prefix + "blacks"] = zones->blacks;
        values[prefix + "undertones"] = zones->undertones;
        values[prefix + "gamma"] = zones->gamma;
        values[prefix + "highlights"] = zones->highlights;
        values[prefix + "whites"] = zones->whites;
    }
    return values;
}

}  // namespace vl::test

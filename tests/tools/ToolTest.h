// What the tests of one tool share: the bundle in our host, frames made to exercise colour tools, and sweeps.
#pragma once

#include "tests/support/ColorReference.h"
#include "tests/support/RenderPaths.h"

namespace vl::test {

using reference::Vec;

/// An instance of the bundle that reads and writes linear light in BT.709 primaries, so that the numbers a test sees
/// are the tools' own.
struct ToolTest : testing::Test {
    ToolTest();

    /// Renders on every path, which must agree.
    Frame render(const Frame& source, double time = 0) { return renderOnEveryPath(instance, source, time); }

    /// Switches every section on and every tool off but the one whose parameters start with `prefix`, such as "bb_".
    void runAlone(const std::string& prefix);

    struct PixelCase {
        std::string what;
        host::Instance::Edits edits;
        std::vector<reference::Vec> inputs, expected;
    };
    /// Renders each case's inputs as one row, with its edits on top of the current settings, which it then restores,
    /// and expects every channel of each output within tolerance × max(1, |expected|).
    void expectPixels(const std::vector<PixelCase>& cases, double tolerance = 1e-5);

    /// Renders rings of hues at each saturation, a row for each mean, and expects no jump along them.
    void expectNoJumpAroundTheHueCircle(const std::vector<float>& saturations,
                                        const std::vector<float>& means = {0.05f, 0.18f, 1.0f});

    host::Plugin plugin;
    host::Instance instance{plugin};
};

inline reference::Vec rgbOf(const Pixel& p) { return {p[0], p[1], p[2]}; }
inline Pixel grey(double value) { return {float(value), float(value), float(value), 1}; }

/// One row of these pixels.
Frame row(const std::vector<Pixel>& pixels);

/// Rows of hues all round the circle at several saturations and exposures, then greys from black to far above white.
Frame rampsAndGreys(int width = 48, int height = 24);
/// The same, with `extra` in place of the colours from the second pixel on.
Frame rampsAndGreysWith(const std::vector<Pixel>& extra);

/// Sets each double parameter whose identifier starts with `prefix` in turn to its minimum, its maximum and three
/// values between, the others staying as they are, and expects every channel of every rendered pixel to be finite.
void expectFiniteOverEverySlider(host::Instance& instance, const std::string& prefix, const Frame& source,
                                 double pathTolerance = 1e-5);

/// Rows that each go once round the hue circle, in small steps, from hue 0 of the cylindrical model, at `saturation`
/// and at the channel means given, one row each.
Frame hueRings(int hues, float saturation, const std::vector<float>& means);

/// Expects no step between neighbours along a row of `rendered`, the last and the first pixel included, to stand out:
/// none may exceed `factor` times the larger step on either side of it, plus the largest step of `source`. A tool that
/// is continuous in hue, however steep, changes little more from one step to the next.
void expectNoJumpAlongTheRings(const Frame& source, const Frame& rendered, double factor = 4);

/// With `lively` settings, which must change the picture, the tool gives back `source` exactly at blend 0 and when
/// switched off, and never changes alpha.
void expectSourceWhenUnblendedOrOff(host::Instance& instance, const std::string& prefix,
                                    const host::Instance::Edits& lively, const Frame& source);

}  // namespace vl::test

// What the tests of one tool share: the bundle in our host, frames made to exercise colour tools, and sweeps.
#pragma once

#include "tests/support/RenderPaths.h"

namespace vl::test {

/// An instance of the bundle that reads and writes linear light in BT.709 primaries, so that the numbers a test sees
/// are the tools' own.
struct ToolTest : testing::Test {
    ToolTest();

    /// Renders on every path, which must agree.
    Frame render(const Frame& source, double time = 0) { return renderOnEveryPath(instance, source, time); }

    /// Switches every section on and every tool off but the one whose parameters start with `prefix`, such as "bb_".
    void runAlone(const std::string& prefix);

    host::Plugin plugin;
    host::Instance instance{plugin};
};

/// Rows of hues all round the circle at several saturations and exposures, then greys from black to far above white.
Frame rampsAndGreys(int width = 48, int height = 24);

/// Sets each double parameter whose identifier starts with `prefix` in turn to its minimum, its maximum and three
/// values between, the others staying as they are, and expects every channel of every rendered pixel to be finite.
void expectFiniteOverEverySlider(host::Instance& instance, const std::string& prefix, const Frame& source);

}  // namespace vl::test

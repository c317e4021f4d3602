// Numbers no camera makes, through every tool by itself, at every slider's extremes and on every render path: finite
// pixels stay finite, and a NaN or an infinity spoils no pixel but its own.
#include <cmath>
#include <regex>

#include "tests/tools/ToolTest.h"

namespace vl::test {
namespace {

/// The prefix of every tool that has a switch of its own, as the catalogue lists them.
std::vector<std::string> toolPrefixes() {
    host::Plugin plugin(host::openBundle(VIRELOOM_BUNDLE).at(0));
    const host::Instance instance(plugin);
    const std::regex toolSwitch("([a-z]{2})_enable");
    std::vector<std::string> prefixes;
    std::smatch match;
    for (const host::Param& param : instance.effect().params) {
        if (std::regex_match(param.name, match, toolSwitch)) prefixes.push_back(match[1].str() + "_");
    }
    return prefixes;
}

bool finite(const Pixel& p) {
    return std::ranges::all_of(p, [](float c) { return std::isfinite(c); });
}

/// Channels from ±1e6 down to the smallest floats, a few pixels with a NaN or an infinity, and a NaN alpha.
Frame hostileFrame() {
    const float values[] = {1e6f, -1e6f, 0, 1e-30f, -1e-30f, 0.18f, -0.5f, 4e5f, -3e5f, 1, 1e-6f, 7e4f, -1e6f};
    constexpr int kValues = std::size(values);
    Frame frame = makeFrame(24, 14, [&](int x, int y) {
        const int i = 5 * y + 3 * x;
        return Pixel{values[i % kValues], values[(i / 2 + 3) % kValues], values[(i / 3 + 7) % kValues], 1};
    });
    frame.at(5, 3) = {NAN, 0.5f, 0.5f, 1};
    frame.at(12, 7) = {INFINITY, -INFINITY, 1, 1};
    frame.at(20, 10) = {NAN, NAN, NAN, NAN};
    frame.at(0, 0) = {0.5f, 0.5f, 0.5f, NAN};
    return frame;
}

struct HostileNumbers : ToolTest, testing::WithParamInterface<std::string> {
    HostileNumbers() {
        // Every section on, every tool off but the one under test.
        const std::regex toolSwitch("[a-z]{2}_enable");
        for (const host::Param& param : instance.effect().params) {
            if (param.type() != kOfxParamTypeBoolean || !param.name.ends_with("_enable")) continue;
            const bool on = !std::regex_match(param.name, toolSwitch) || param.name == GetParam() + "enable";
            instance.set(param.name, on).require(param.name);
        }
    }

    /// Renders on every path and expects every pixel that came in finite to go out finite.
    void expectFiniteWhereTheSourceIs(const std::string& setting) {
        for (const RenderPath path : renderPaths()) {
            const Frame result = renderOn(path, instance, source);
            for (size_t i = 0; i < source.pixels.size(); ++i) {
                if (!finite(source.pixels[i]) || finite(result.pixels[i])) continue;
                ADD_FAILURE() << setting << " on " << nameOf(path) << ": pixel (" << i % source.width << ", "
                              << i / source.width << ") is not finite";
                break;
            }
        }
    }

    const Frame source = hostileFrame();
};

TEST_P(HostileNumbers, NoFrameGetsANaNOrAnInfinityAtAnySlidersExtremes) {
    expectFiniteWhereTheSourceIs("the defaults");
    for (const host::Param& param : instance.effect().params) {
        if (!param.value || !param.name.starts_with(GetParam()) || param.type() != kOfxParamTypeDouble) continue;
        const host::Value before = *param.value;
        for (const char* bound : {kOfxParamPropMin, kOfxParamPropMax}) {
            const double value = param.properties.get<double>(bound);
            instance.set(param.name, value).require(param.name);
            expectFiniteWhereTheSourceIs(param.name + " = " + std::to_string(value));
        }
        instance.set(param.name, before).require(param.name);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTool, HostileNumbers, testing::ValuesIn(toolPrefixes()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param.substr(0, 2); });

}  // namespace
}  // namespace vl::test

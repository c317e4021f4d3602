#include "tests/tools/ToolTest.h"

#include <cmath>

namespace vl::test {

ToolTest::ToolTest() : plugin(host::openBundle(VIRELOOM_BUNDLE).at(0)) {
    instance.set({{"cs_primaries", "PRIMARIES_REC709"}, {"cs_transfer_function", "TF_LINEAR"}}).require("encoding");
}

void ToolTest::runAlone(const std::string& prefix) {
    host::Instance::Edits edits{
        {"film_look_enable", true}, {"shot_corrections_enable", true}, {"film_traits_enable", true}};
    for (const host::Param& param : instance.effect().params) {
        // A tool's switch is its two-letter prefix and "enable".
        const std::string& name = param.name;
        if (name.size() == 9 && name.ends_with("_enable")) edits.emplace_back(name, name.starts_with(prefix));
    }
    instance.set(edits).require("switches");
}

Frame rampsAndGreys(int width, int height) {
    const int colourRows = height * 3 / 4;
    return makeFrame(width, height, [&](int x, int y) {
        const float along = (x + 0.5f) / width;
        if (y >= colourRows) {
            // Greys from 0 to 16 stops above mid grey, with exact black first.
            const float grey = x == 0 ? 0.0f : 0.18f * std::exp2(24 * along - 8);
            return Pixel{grey, grey, grey, 1};
        }
        const float hue = 6 * along;  // in sextants
        const float saturation = 0.25f + 0.75f * float(y % 4) / 3;
        const float level = 0.18f * std::exp2(float(y / 4) * 2 - 4);
        Pixel p{};
        for (int c = 0; c < 3; ++c) {
            const float distance = std::abs(std::fmod(hue + 4 - 2 * c + 6, 6.0f) - 3);  // 0..3, 3 at the channel's hue
            const float weight = std::clamp(distance - 1, 0.0f, 1.0f);
            p[c] = level * (1 - saturation + saturation * weight);
        }
        p[3] = 1;
        return p;
    });
}

void expectFiniteOverEverySlider(host::Instance& instance, const std::string& prefix, const Frame& source) {
    for (const host::Param& param : instance.effect().params) {
        if (!param.value || !param.name.starts_with(prefix) || param.type() != kOfxParamTypeDouble) continue;
        const double low = param.properties.get<double>(kOfxParamPropMin);
        const double high = param.properties.get<double>(kOfxParamPropMax);
        const host::Value before = *param.value;
        for (const double t : {0.0, 1.0, 0.25, 0.5, 0.75}) {
            const double value = std::lerp(low, high, t);
            instance.set(param.name, value).require(param.name);
            const Frame frame = renderOnEveryPath(instance, source);
            const auto bad = std::ranges::find_if(frame.pixels, [](const Pixel& p) {
                return !std::ranges::all_of(p, [](float c) { return std::isfinite(c); });
            });
            EXPECT_EQ(bad, frame.pixels.end())
                << param.name << " = " << value << ": pixel " << (bad - frame.pixels.begin()) << " is not finite";
        }
        instance.set(param.name, before).require(param.name);
    }
}

}  // namespace vl::test

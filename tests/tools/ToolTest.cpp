/*
 * Sets up one plug-in instance, renders test frames through it and checks the result against
 * expected pixels, the smoothness of a hue circle or the source itself. The fixture's methods work
 * on its own instance, while the free functions take an instance or finished frames. Checks that
 * step through cases or sliders put earlier values back between them; runAlone and
 * expectSourceWhenUnblendedOrOff leave their settings in place.
 */
#include "tests/tools/ToolTest.h"

#include <cmath>
#include <numbers>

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
        // Nine characters are two letters and "_enable", so the three longer section switches set
        // above are not touched. An empty prefix would switch every tool on.
        if (name.size() == 9 && name.ends_with("_enable")) edits.emplace_back(name, name.starts_with(prefix));
    }
    instance.set(edits).require("switches");
}

void ToolTest::expectPixels(const std::vector<PixelCase>& cases, double tolerance) {
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::Instance::Edits before;
        // Read before any edit is made, so that the next case starts from the same settings as
        // this one.
        for (const auto& edit : c.edits) before.emplace_back(edit.first, instance.value(edit.first));
        instance.set(c.edits).require(c.what);
        ASSERT_EQ(c.inputs.size(), c.expected.size());
        // All inputs of a case are rendered together, as neighbours in a single row.
        Frame source(static_cast<int>(c.inputs.size()), 1);
        for (size_t i = 0; i < c.inputs.size(); ++i) {
            const auto& [r, g, b] = c.inputs[i];
            source.pixels[i] = {float(r), float(g), float(b), 1};
        }
        const Frame rendered = render(source);
        for (size_t i = 0; i < c.inputs.size(); ++i) {
            for (int channel = 0; channel < 3; ++channel) {
                const double want = c.expected[i][channel];
                // The tolerance is absolute up to 1 and relative above: 0.0001 allows 0.0005
                // around an expected 5.
                EXPECT_NEAR(rendered.pixels[i][channel], want, tolerance * std::max(1.0, std::abs(want)))
                    << "channel " << channel << " of pixel " << i;
            }
        }
        instance.set(before).require("restoring");
    }
}

Frame row(const std::vector<Pixel>& pixels) {
    return makeFrame(int(pixels.size()), 1, [&](int x, int) { return pixels[x]; });
}

void ToolTest::expectNoJumpAroundTheHueCircle(const std::vector<float>& saturations, const std::vector<float>& means) {
    for (const float saturation : saturations) {
        SCOPED_TRACE(testing::Message() << "saturation " << saturation);
        // 1440 hues are steps of a quarter of a degree.
        const Frame rings = hueRings(1440, saturation, means);
        expectNoJumpAlongTheRings(rings, render(rings));
    }
}

Frame rampsAndGreys(int width, int height) {
    // The upper three quarters hold colours and the rest greys; a height of 16 gives 12 rows of
    // colour.
    const int colourRows = height * 3 / 4;
    return makeFrame(width, height, [&](int x, int y) {
        const float along = (x + 0.5f) / width;
        if (y >= colourRows) {
            // Greys from 0 to 16 stops above mid grey, with exact black first.
            const float grey = x == 0 ? 0.0f : 0.18f * std::exp2(24 * along - 8);
            return Pixel{grey, grey, grey, 1};
        }
        const float hue = 6 * along;  // in sextants
        // Four rows in turn have the saturations 0.25, 0.5, 0.75 and 1.
        const float saturation = 0.25f + 0.75f * float(y % 4) / 3;
        // Each group of four rows is two stops brighter than the last: 0.01125, 0.045, 0.18 and so
        // on.
        const float level = 0.18f * std::exp2(float(y / 4) * 2 - 4);
        Pixel p{};
        for (int c = 0; c < 3; ++c) {
            // At hue 2 the sums for red, green and blue are 12, 10 and 8, the distances 3, 1 and 1
            // and the weights 1, 0 and 0, which is pure red. Green peaks at 4, and blue at 0 and
            // 6, where the ramp starts and ends.
            const float distance = std::abs(std::fmod(hue + 4 - 2 * c + 6, 6.0f) - 3);  // 0..3, 3 at the channel's hue
            const float weight = std::clamp(distance - 1, 0.0f, 1.0f);
            // A channel of weight 1 stays at the level; lower weights fall towards level × (1 -
            // saturation).
            p[c] = level * (1 - saturation + saturation * weight);
        }
        p[3] = 1;
        return p;
    });
}

Frame rampsAndGreysWith(const std::vector<Pixel>& extra) {
    Frame frame = rampsAndGreys();
    // Overwrites from the second pixel on and runs into the next row if need be, so extra must
    // hold fewer pixels than the frame.
    std::ranges::copy(extra, frame.pixels.begin() + 1);
    return frame;
}

void expectFiniteOverEverySlider(host::Instance& instance, const std::string& prefix, const Frame& source,
                                 double pathTolerance) {
    for (const host::Param& param : instance.effect().params) {
        if (!param.value || !param.name.starts_with(prefix) || param.type() != kOfxParamTypeDouble) continue;
        const double low = param.properties.get<double>(kOfxParamPropMin);
        const double high = param.properties.get<double>(kOfxParamPropMax);
        // A copy, because the settings below replace the parameter's value.
        const host::Value before = *param.value;
        // Both extremes come first; std::lerp gives the bounds exactly at 0 and 1.
        for (const double t : {0.0, 1.0, 0.25, 0.5, 0.75}) {
            const double value = std::lerp(low, high, t);
            instance.set(param.name, value).require(param.name);
            SCOPED_TRACE(param.name + " = " + std::to_string(value));
            // Only the OpenCL queue's frame is searched for bad pixels below; the other paths are
            // held to it by the comparison inside this call.
            const Frame frame = renderOnEveryPath(instance, source, 0, pathTolerance);
            const auto bad = std::ranges::find_if(frame.pixels, [](const Pixel& p) {
                return !std::ranges::all_of(p, [](float c) { return std::isfinite(c); });
            });
            EXPECT_EQ(bad, frame.pixels.end())
                << param.name << " = " << value << ": pixel " << (bad - frame.pixels.begin()) << " is not finite";
        }
        instance.set(param.name, before).require(param.name);
    }
}

Frame hueRings(int hues, float saturation, const std::vector<float>& means) {
    return makeFrame(hues, static_cast<int>(means.size()), [&](int x, int y) {
        // The last column stops one step short of a full turn, so no hue appears twice and the row
        // closes on itself.
        const double hue = 2 * std::numbers::pi * x / hues;
        const reference::Vec rgb = reference::fromCylindrical({hue, saturation, means[y]});
        return Pixel{float(rgb[0]), float(rgb[1]), float(rgb[2]), 1};
    });
}

void expectNoJumpAlongTheRings(const Frame& source, const Frame& rendered, double factor) {
    const auto step = [](const Frame& frame, int x, int y) {
        const int w = frame.width;
        // Columns wrap around: -1 becomes the last one, and the last one's right neighbour is
        // column 0.
        const Pixel &a = frame.at((x + w) % w, y), &b = frame.at((x + 1 + w) % w, y);
        return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
    };
    for (int y = 0; y < source.height; ++y) {
        float largest = 0;
        // The source's own largest step in this row is allowed on top, so a flat stretch with
        // neighbouring steps of 0 does not fail over a small change.
        for (int x = 0; x < source.width; ++x) largest = std::max(largest, step(source, x, y));
        for (int x = 0; x < source.width; ++x) {
            const float around = std::max(step(rendered, x - 1, y), step(rendered, x + 1, y));
            // A jump is a step far above both of its neighbours; a steep but smooth stretch passes
            // because a neighbour is steep too. With a factor of 3, neighbours of 0.01 and a
            // source step of 0.004, the limit is 0.034.
            ASSERT_LE(step(rendered, x, y), factor * around + largest)
                << "row " << y << ", between hues " << x << " and " << (x + 1) % source.width << " of " << source.width;
        }
    }
}

void expectSourceWhenUnblendedOrOff(host::Instance& instance, const std::string& prefix,
                                    const host::Instance::Edits& lively, const Frame& source) {
    instance.set(lively).require("settings");
    instance.set(prefix + "enable", true).require("enable");
    const Frame changed = renderOnEveryPath(instance, source);
    // Settings that changed nothing would let the two comparisons with the source below pass
    // without proving anything.
    EXPECT_FALSE(framesNear(changed, source, 1e-3)) << "the settings leave the picture as it was";
    // Alpha must come through exactly, not just within a tolerance.
    for (size_t i = 0; i < source.pixels.size(); ++i) ASSERT_EQ(changed.pixels[i][3], source.pixels[i][3]) << i;

    instance.set(prefix + "blend", 0.0).require("blend");
    // Exact equality is asked of the OpenCL queue's frame; the other paths must agree with it
    // within the default tolerance.
    EXPECT_EQ(renderOnEveryPath(instance, source), source) << "at blend 0";
    // The blend returns to 1 so that the switch alone has to bring back the source.
    instance.set({{prefix + "blend", 1.0}, {prefix + "enable", false}}).require("off");
    EXPECT_EQ(renderOnEveryPath(instance, source), source) << "switched off";
}

}  // namespace vl::test

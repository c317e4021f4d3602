// Clip formats: what the host and a plug-in settle on, and the frames packed into them.
#include <cmath>

#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using host::ClipFormat;
using host::Instance;

// Opens the bundle on each call and returns the entry by value, so it outlives the list the loop
// walks. An identifier that matches nothing throws rather than returning an empty entry.
host::PluginEntry cApiPlugin(std::string_view identifier) {
    for (const host::PluginEntry& entry : host::openBundle(C_API_BUNDLE)) {
        if (entry.record->pluginIdentifier == identifier) return entry;
    }
    throw std::runtime_error("no plug-in " + std::string(identifier));
}

/// Each channel as the format stores it: integers round to their step and clamp to 0..1.
Frame stored(Frame frame, const ClipFormat& format) {
    // Zero steps stands for half and float, which are neither rounded nor clamped here.
    const double steps = format.depth == kOfxBitDepthByte ? 255 : format.depth == kOfxBitDepthShort ? 65535 : 0;
    for (Pixel& pixel : frame.pixels) {
        for (float& channel : pixel) {
            // At byte depth 0.5 becomes 127.5, rounds to 128 and reads back as 128 / 255, about
            // 0.50196; -0.25 becomes 0 and 1.25 becomes 1.
            if (steps > 0) channel = float(std::round(std::clamp(double(channel), 0.0, 1.0) * steps) / steps);
        }
        if (format.components == kOfxImageComponentRGB) pixel[3] = 1;
        // Runs after the rounding above, so the alpha copied to each channel is already the stored
        // value.
        if (format.components == kOfxImageComponentAlpha) pixel = {pixel[3], pixel[3], pixel[3], pixel[3]};
    }
    return frame;
}

TEST(ClipFormats, FramesPackIntoEachFormatAndBack) {
    // The range passes both ends of 0..1, so integer formats must clamp while half and float must
    // keep what lies outside.
    const Frame frame = noiseFrame(5, 3, -0.25f, 1.25f);
    const ClipFormat formats[] = {{kOfxImageComponentRGBA, kOfxBitDepthByte},
                                  {kOfxImageComponentRGB, kOfxBitDepthShort},
                                  {kOfxImageComponentAlpha, kOfxBitDepthHalf},
                                  {kOfxImageComponentRGB, kOfxBitDepthFloat}};
    for (const ClipFormat& format : formats) {
        const std::vector<std::byte> bytes = host::pack(frame, format);
        // 15 is 5 x 3 pixels with no padding between rows; RGB at 16 bits needs 6 bytes a pixel,
        // 90 in all.
        EXPECT_EQ(bytes.size(), 15u * format.pixelBytes()) << format.plainName();
        // stored() leaves half values unrounded, so the tolerance has to absorb the loss: between
        // 1 and 2 neighbouring halves lie 1/1024 apart, an error of up to about 0.0005.
        const double tolerance = format.depth == kOfxBitDepthHalf ? 1e-3 : 1e-7;
        EXPECT_TRUE(framesNear(host::unpack(bytes.data(), 5, 3, format), stored(frame, format), tolerance))
            << format.plainName();
    }
}

TEST(ClipFormats, APluginIsGivenTheDepthItRendersAndTheComponentsItPrefers) {
    host::Plugin plugin(cApiPlugin("com.vl.test-8bit-rgb"));
    Instance instance(plugin);
    const ClipFormat rgb8{kOfxImageComponentRGB, kOfxBitDepthByte};
    // The format is settled as soon as the instance exists, before a source is connected.
    EXPECT_EQ(instance.clipFormat("Source"), rgb8);
    EXPECT_EQ(instance.clipFormat("Output"), rgb8);

    // A deeper source with alpha changes only the unmapped depth that the plug-in can query; the
    // clip itself stays 8-bit RGB.
    ASSERT_TRUE(instance.connectSource({kOfxImageComponentRGBA, kOfxBitDepthShort}).ok());
    EXPECT_EQ(instance.clipFormat("Source"), rgb8);
    EXPECT_EQ(instance.clip("Source").properties.get<std::string>(kOfxImageClipPropUnmappedPixelDepth),
              kOfxBitDepthShort);
    const Frame source = noiseFrame(6, 4);
    // Exact equality holds only if the host rounds just as stored() does, and alpha comes back as
    // 1.
    EXPECT_EQ(renderFrame(instance, source, nullptr), stored(source, rgb8));
    EXPECT_EQ(renderFrame(instance, source, metalDevice()), stored(source, rgb8)) << "in Metal buffers";
    EXPECT_THROW(renderFrame(instance, source, &device()), std::invalid_argument) << "it renders in host memory only";
}

TEST(ClipFormats, APluginIsGivenTheNearestFormatItTakes) {
    host::Plugin plugin(host::openBundle(GAIN_BUNDLE).at(0));
    Instance instance(plugin);
    ASSERT_TRUE(instance.connectSource({kOfxImageComponentRGB, kOfxBitDepthByte}).ok());
    // A default ClipFormat is float RGBA, the one combination GainFactory declares, so the 8-bit
    // RGB source has to be converted.
    EXPECT_EQ(instance.clipFormat("Source"), ClipFormat{}) << "float RGBA is all it takes";
    EXPECT_EQ(instance.clipFormat("Output"), ClipFormat{});
}

TEST(ClipFormats, APluginThatTakesNothingOnOfferIsRefusedWithAPlainReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"com.vl.test-yuv",
         "the plug-in's clip 'Source' takes OfxImageComponentYUVA pixels, none of which this host offers (RGBA, RGB "
         "or alpha)"},
        {"com.vl.test-wrong-preference",
         "the plug-in asked for float RGB pixels on its clip 'Source', which it does not take"},
    };
    for (const auto& [identifier, message] : cases) {
        // Stays outside the try block: cApiPlugin throws a runtime_error too, which must not pass
        // for a refusal.
        host::Plugin plugin(cApiPlugin(identifier));
        try {
            Instance instance(plugin);
            // Reached only if the constructor accepts the plug-in. The failure is not fatal, so
            // the other case still runs.
            ADD_FAILURE() << identifier << " was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

}  // namespace
}  // namespace vl::test

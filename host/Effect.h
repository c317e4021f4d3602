// The objects behind the handles a plug-in gets: an effect (description or instance), its clips and its parameters.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>

#include "host/Properties.h"
#include "ofxImageEffect.h"

namespace vl::host {

class Instance;

/// What each pixel of a clip holds, and in how many bits.
struct ClipFormat {
    std::string components = kOfxImageComponentRGBA;
    std::string depth = kOfxBitDepthFloat;

    bool operator==(const ClipFormat&) const = default;
    int channels() const;
    int bytesPerChannel() const;
    int pixelBytes() const { return channels() * bytesPerChannel(); }
    /// As a user would say it, such as "8-bit RGB".
    std::string plainName() const { return plainDepth(depth) + " " + plainComponents(components); }
    /// "8-bit", "16-bit", "half-float" or "float".
    static std::string plainDepth(const std::string& depth);
    /// "RGBA", "RGB" or "alpha".
    static std::string plainComponents(const std::string& components);
};

/// An image as the plug-in is to see it. It does not own its pixels.
struct ImageView {
    void* data = nullptr;  ///< The bottom-left pixel in host memory, or a device buffer.
    OfxRectI bounds{};
    int rowBytes = 0;
    std::string depth = kOfxBitDepthFloat;
    std::string components = kOfxImageComponentRGBA;

    /// Rows packed end to end, with the origin at (0, 0); by default float RGBA.
    static ImageView packed(void* data, int width, int height, const ClipFormat& format = {}) {
        return {data, {0, 0, width, height}, width * format.pixelBytes(), format.depth, format.components};
    }
};

struct Clip : Registered<Clip> {
    Clip(std::string name, Properties properties) : name(std::move(name)), properties(std::move(properties)) {}

    std::string name;
    Properties properties;
    std::optional<ImageView> image{};  ///< Present during a render.
    int imagesOnLoan = 0;
};

struct Param : Registered<Param> {
    Param(std::string name, Properties properties) : name(std::move(name)), properties(std::move(properties)) {}

    std::string name;
    Properties properties;
    Instance* instance = nullptr;    ///< Null in a description.
    std::optional<Value> value{};    ///< Empty in a description, and for buttons, groups and pages.
    std::map<double, Value> keys{};  ///< Where there are keyframes, they decide the value.

    const std::string& type() const { return properties.get<std::string>(kOfxParamPropType); }
    /// Doubles move in a straight line between keyframes; other kinds hold the earlier keyframe.
    Value valueAt(double time) const;
    /// Whether a value set at a time becomes a keyframe; otherwise it is the value at every time.
    bool animates() const;
};

/// The same object serves as the effect's image-effect handle and as its parameter-set handle.
struct Effect : Registered<Effect> {
    Properties properties;
    std::deque<Clip> clips{};
    std::deque<Param> params{};  ///< In definition order.
    Instance* instance = nullptr;
    std::set<std::string> lackedProperties{};  ///< Properties that the host pretends not to know.

    OfxImageEffectHandle handle() { return reinterpret_cast<OfxImageEffectHandle>(this); }
    Clip* findClip(std::string_view name);
    Param* findParam(std::string_view name);
    Properties withoutLacked(Properties all) const;
};

}  // namespace vl::host

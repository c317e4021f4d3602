/*
 * Works out pixel sizes and readable names for clip formats, finds clips and parameters by name,
 * and evaluates parameters over time. A parameter without keyframes gives its stored value; with
 * them, the two that surround the requested time decide.
 */
#include "host/Effect.h"

#include <algorithm>
#include <cmath>

#include "host/ParamKinds.h"

namespace vl::host {
namespace {

template <class T>
T* findByName(std::deque<T>& items, std::string_view name) {
    // A linear search in definition order. The pointer stays good while items are added at the
    // end, because a deque does not move its elements then.
    const auto found = std::ranges::find(items, name, &T::name);
    return found == items.end() ? nullptr : &*found;
}

}  // namespace

int ClipFormat::channels() const {
    return components == kOfxImageComponentRGB ? 3 : components == kOfxImageComponentAlpha ? 1 : 4;
}

int ClipFormat::bytesPerChannel() const {
    // Unknown depths count as four bytes, like float. RGB in 16-bit takes 3 * 2 = 6 bytes per
    // pixel.
    return depth == kOfxBitDepthByte ? 1 : depth == kOfxBitDepthShort || depth == kOfxBitDepthHalf ? 2 : 4;
}

std::string ClipFormat::plainDepth(const std::string& depth) {
    return depth == kOfxBitDepthByte    ? "8-bit"
           : depth == kOfxBitDepthShort ? "16-bit"
           : depth == kOfxBitDepthHalf  ? "half-float"
           : depth == kOfxBitDepthFloat ? "float"
                                        : depth;
}

std::string ClipFormat::plainComponents(const std::string& components) {
    return components == kOfxImageComponentRGBA    ? "RGBA"
           : components == kOfxImageComponentRGB   ? "RGB"
           : components == kOfxImageComponentAlpha ? "alpha"
                                                   : components;
}

Value Param::valueAt(double time) const {
    if (keys.empty()) return value.value();
    // The first keyframe strictly later than the time, so a time exactly on a keyframe makes that
    // one `before`, with a share of 0.
    const auto after = keys.upper_bound(time);
    // Ahead of the first keyframe its value holds. Leaving here also keeps std::prev from stepping
    // before the start of the map.
    if (after == keys.begin()) return after->second;
    const auto& [beforeTime, before] = *std::prev(after);
    if (after == keys.end()) return before;
    // With keyframes at 10 and 20, time 15 gives 5 / 10 = 0.5. The divisor is above zero because
    // `after` lies strictly beyond `beforeTime`.
    const double share = (time - beforeTime) / (after->first - beforeTime);
    if (const auto* number = std::get_if<double>(&before)) {
        return std::lerp(*number, std::get<double>(after->second), share);
    }
    if (const auto* numbers = std::get_if<std::vector<double>>(&before)) {
        std::vector<double> between = *numbers;
        // Neighbouring keyframes must hold the same type, or std::get throws, and `next` needs at
        // least as many numbers as `before`.
        const auto& next = std::get<std::vector<double>>(after->second);
        for (size_t i = 0; i < between.size(); ++i) between[i] = std::lerp(between[i], next[i], share);
        return between;
    }
    return before;
}

bool Param::animates() const {
    const ParamKind* kind = paramKind(type());
    const Property* flag = properties.find(kOfxParamPropAnimates);
    return kind && kind->animates && flag && std::get<int>(flag->values.at(0)) != 0;
}

Clip* Effect::findClip(std::string_view name) { return findByName(clips, name); }

Param* Effect::findParam(std::string_view name) { return findByName(params, name); }

Properties Effect::withoutLacked(Properties all) const {
    for (const std::string& name : lackedProperties) all.remove(name);
    return all;
}

}  // namespace vl::host

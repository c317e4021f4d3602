/*
 * Agrees with a plug-in on the pixel format of each clip. The host first proposes one depth for
 * all clips and components for each, then lets the plug-in change the proposal through the clip
 * preferences action, and finally checks the answer against what the clip takes and what the host
 * offers. Formats are written to the instance's clips only after every clip has passed, so a
 * rejected answer sets none of them.
 */
#include "host/ClipPreferences.h"

#include <algorithm>

#include "host/Instance.h"

namespace vl::host {
namespace {

using Names = std::vector<std::string>;

// The OFX names of per-clip preferences are these prefixes with the clip's name appended, such as
// "OfxImageClipPropDepth_Source".
constexpr const char* kComponentsOf = "OfxImageClipPropComponents_";
constexpr const char* kDepthOf = "OfxImageClipPropDepth_";
constexpr const char* kAspectOf = "OfxImageClipPropPAR_";

bool holds(const auto& names, const std::string& name) { return std::ranges::count(names, name) > 0; }

// For error messages only. An empty list reads "nothing", which keeps the sentence whole.
std::string plainList(const auto& names, const auto& plain) {
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + plain(name);
    return list.empty() ? "nothing" : list;
}
/// The depth wanted if the plug-in renders in it, otherwise the deepest one it does.
std::string proposeDepth(const Names& supported, const std::string& wanted) {
    if (holds(supported, wanted) && holds(kHostDepths, wanted)) return wanted;
    // The first match wins, so kHostDepths must be ordered from the deepest down.
    for (const char* depth : kHostDepths) {
        if (holds(supported, depth)) return depth;
    }
    throw std::runtime_error("the plug-in renders in " + plainList(supported, ClipFormat::plainDepth) +
                             " pixels, none of which this host offers (float, half-float, 16-bit or 8-bit)");
}

/// The components wanted if the clip takes them, otherwise the nearest: first one that adds channels.
std::string proposeComponents(const Clip& clip, const std::string& wanted) {
    const Names supported = clip.properties.strings(kOfxImageEffectPropSupportedComponents);
    const Names nearest = wanted == kOfxImageComponentRGB     ? Names{wanted, kOfxImageComponentRGBA}
                          : wanted == kOfxImageComponentAlpha ? Names{wanted, kOfxImageComponentRGBA}
                                                              : Names{kOfxImageComponentRGBA};
    // The near matches are exhausted before the host's whole list is tried. If alpha is wanted and
    // the clip takes only RGB, neither alpha nor RGBA fits, and the second list yields RGB.
    for (const auto& components : {nearest, Names(std::begin(kHostComponents), std::end(kHostComponents))}) {
        for (const std::string& name : components) {
            if (holds(supported, name)) return name;
        }
    }
    throw std::runtime_error("the plug-in's clip '" + clip.name + "' takes " +
                             plainList(supported, ClipFormat::plainComponents) +
                             " pixels, none of which this host offers (RGBA, RGB or alpha)");
}

}  // namespace

// Take an 8-bit RGB source and a plug-in that renders only in float and takes only RGBA: the
// proposal is float RGBA for every clip, and the inputs still record 8-bit RGB as their unmapped
// format.
void settleClipFormats(Instance& instance, const ClipFormat& unmapped) {
    const Effect& effect = instance.effect();
    const std::string depth =
        proposeDepth(effect.properties.strings(kOfxImageEffectPropSupportedPixelDepths), unmapped.depth);
    // Inputs first, so that the output can be proposed what the first of them gets.
    std::vector<const Clip*> clips;
    for (const Clip& clip : effect.clips) clips.push_back(&clip);
    // Stable, so the inputs keep their declared order and "first input" means the first one
    // declared.
    std::ranges::stable_partition(clips, [](const Clip* clip) { return clip->name != kOfxImageEffectOutputClipName; });

    // These are defaults as well as a proposal: whatever the plug-in leaves alone is read back
    // below unchanged.
    Properties preferences{{kOfxImageEffectPropFrameRate, 24.0},
                           {kOfxImageClipPropFieldOrder, kOfxImageFieldNone},
                           {kOfxImageEffectPropPreMultiplication, kOfxImageUnPreMultiplied},
                           {kOfxImageClipPropContinuousSamples, 0},
                           {kOfxImageEffectFrameVarying, 0}};
    std::optional<std::string> firstInput;
    for (const Clip* clip : clips) {
        const bool output = clip->name == kOfxImageEffectOutputClipName;
        // An effect without inputs has no first input, so its output is proposed the unmapped
        // components.
        const std::string components =
            proposeComponents(*clip, output ? firstInput.value_or(unmapped.components) : unmapped.components);
        if (!output && !firstInput) firstInput = components;
        preferences.add(
            {{kComponentsOf + clip->name, components}, {kDepthOf + clip->name, depth}, {kAspectOf + clip->name, 1.0}});
    }
    instance.call(kOfxImageEffectActionGetClipPreferences, {}, &preferences).require("asking for clip preferences");

    const Names depths = effect.properties.strings(kOfxImageEffectPropSupportedPixelDepths);
    // Runs parallel to `clips`: the same index means the same clip in both.
    std::vector<ClipFormat> chosen;
    for (const Clip* clip : clips) {
        // This reference lasts only until the next emplace_back, which may move the elements, so
        // it must not be kept beyond this turn of the loop.
        const ClipFormat& format = chosen.emplace_back(preferences.get<std::string>(kComponentsOf + clip->name),
                                                       preferences.get<std::string>(kDepthOf + clip->name));
        // Kept apart from the host's own limits so that the message can say which side refuses.
        // When both do, the clip's refusal is the one reported.
        const bool taken = holds(clip->properties.strings(kOfxImageEffectPropSupportedComponents), format.components) &&
                           holds(depths, format.depth);
        if (!taken || !holds(kHostComponents, format.components) || !holds(kHostDepths, format.depth)) {
            throw std::runtime_error("the plug-in asked for " + format.plainName() + " pixels on its clip '" +
                                     clip->name + "', which " +
                                     (taken ? "this host does not offer" : "it does not take"));
        }
        // Comparing with the first clip is enough to prove that all depths are equal; the first is
        // merely compared with itself.
        if (format.depth != chosen[0].depth) {
            throw std::runtime_error("the plug-in asked for " + ClipFormat::plainDepth(chosen[0].depth) + " and " +
                                     ClipFormat::plainDepth(format.depth) +
                                     " clips at once, and this host gives every clip one depth");
        }
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        const std::string& name = clips[i]->name;
        const bool output = name == kOfxImageEffectOutputClipName;
        // An input's unmapped format describes the image before conversion. The output has no such
        // source image, so it reports its chosen format in both places.
        const ClipFormat& given = output ? chosen[i] : unmapped;
        instance.clip(name).properties.add(
            {{kOfxImageEffectPropComponents, chosen[i].components},
             {kOfxImageEffectPropPixelDepth, chosen[i].depth},
             {kOfxImageClipPropUnmappedComponents, given.components},
             {kOfxImageClipPropUnmappedPixelDepth, given.depth},
             {kOfxImagePropPixelAspectRatio, preferences.get<double>(kAspectOf + name)}});
    }
}

}  // namespace vl::host

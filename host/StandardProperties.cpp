/*
 * Builds the property sets that the host, effects, clips and parameters start with. Since the
 * property suite refuses names that are not in a set and values of another type, these tables
 * decide what a plug-in can read and write, and the C++ type of each starting value fixes the type
 * of its property. The descriptor functions return new sets, while the two instance functions add
 * to an existing one and replace entries of the same name.
 */
#include "host/StandardProperties.h"

#include <limits>

#include "host/ClipPreferences.h"
#include "host/ParamKinds.h"
#include "ofxGPURender.h"
#include "ofxImageEffect.h"

namespace vl::host {
namespace {

using Values = std::vector<Value>;

// The labels start out equal to the name, so they are filled in even if the plug-in sets none.
Properties named(const char* type, const std::string& name) {
    return {{kOfxPropType, type},
            {kOfxPropName, name},
            {kOfxPropLabel, name},
            {kOfxPropShortLabel, name},
            {kOfxPropLongLabel, name}};
}

// The default is derived from the kind's zero value, and so has the element type and count that
// the kind calls for. The flags are ints, hence the conversion of the bool.
void addValue(Properties& properties, const ParamKind& kind) {
    properties.add({{kOfxParamPropDefault, elementsOf(zeroOf(kind))},
                    {kOfxParamPropAnimates, int{kind.animates}},
                    {kOfxParamPropCanUndo, 1},
                    {kOfxParamPropPersistant, 1},
                    {kOfxParamPropEvaluateOnChange, 1},
                    {kOfxParamPropCacheInvalidation, kOfxParamInvalidateValueChange}});
}

/// Each element of the range is as wide as the type allows.
template <class T>
void addRange(Properties& properties, int dimensions) {
    using Limits = std::numeric_limits<T>;
    // lowest() matters for double, where min() is the smallest positive number. The parentheses
    // matter too: they ask for as many elements as there are dimensions, while braces would make a
    // list of two values.
    const Values lowest(dimensions, Limits::lowest()), highest(dimensions, Limits::max());
    properties.add({{kOfxParamPropMin, lowest},
                    {kOfxParamPropMax, highest},
                    {kOfxParamPropDisplayMin, lowest},
                    {kOfxParamPropDisplayMax, highest}});
}

void addDoubleDisplay(Properties& properties, int dimensions) {
    // The increment must be written 1.0: with a plain 1 the property would hold an int, and a
    // plug-in setting a double would get kOfxStatErrValue.
    properties.add(
        {{kOfxParamPropIncrement, 1.0}, {kOfxParamPropDigits, 2}, {kOfxParamPropDoubleType, kOfxParamDoubleTypePlain}});
    if (dimensions > 1) properties.add({{kOfxParamPropDefaultCoordinateSystem, kOfxParamCoordinatesCanonical}});
}

}  // namespace

// Describes what the host offers. A property left out differs from one set to 0: asking the
// property suite for a missing name gives kOfxStatErrUnknown. CUDA rendering, for example, has no
// entry here, while OpenCL and Metal are announced. Those two are the strings "true", unlike the
// int flags around them, so reading them as ints fails with kOfxStatErrValue.
Properties hostProperties() {
    Properties properties = named(kOfxTypeImageEffectHost, "com.vl.host");
    properties.add({
        {kOfxPropAPIVersion, Values{1, 5}},
        {kOfxPropVersion, Values{1, 0, 0}},
        {kOfxPropVersionLabel, kHostVersion},
        {kOfxImageEffectHostPropIsBackground, 1},
        {kOfxImageEffectPropSupportedContexts, Values{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}},
        {kOfxImageEffectPropSupportedComponents, Values(std::begin(kHostComponents), std::end(kHostComponents))},
        {kOfxImageEffectPropSupportedPixelDepths, Values(std::begin(kHostDepths), std::end(kHostDepths))},
        {kOfxImageEffectPropSupportsOverlays, 0},
        {kOfxImageEffectPropSupportsMultiResolution, 0},
        {kOfxImageEffectPropSupportsTiles, 0},
        {kOfxImageEffectPropTemporalClipAccess, 0},
        {kOfxImageEffectPropSupportsMultipleClipDepths, 0},
        {kOfxImageEffectPropSupportsMultipleClipPARs, 0},
        {kOfxImageEffectPropSetableFrameRate, 0},
        {kOfxImageEffectPropSetableFielding, 0},
        {kOfxImageEffectPropOpenCLRenderSupported, "true"},
        {kOfxImageEffectPropMetalRenderSupported, "true"},
        {kOfxParamHostPropSupportsStrChoice, 1},
        {kOfxParamHostPropSupportsStrChoiceAnimation, 1},
        {kOfxParamHostPropSupportsBooleanAnimation, 1},
        {kOfxParamHostPropSupportsChoiceAnimation, 0},
        {kOfxParamHostPropSupportsStringAnimation, 0},
        {kOfxParamHostPropSupportsCustomAnimation, 0},
        {kOfxParamHostPropSupportsCustomInteract, 0},
        {kOfxParamHostPropMaxParameters, -1},
        {kOfxParamHostPropMaxPages, -1},
        {kOfxParamHostPropPageRowColumnCount, Values{0, 0}},
    });
    return properties;
}

// The values hold until the plug-in's describe action changes them. Supported contexts and pixel
// depths are lists that start empty, and the plug-in appends to them; Plugin::description later
// accepts only contexts found in that list. The CUDA entry exists here although the host set has
// none, so a plug-in may still set it without an error.
Properties effectDescriptorProperties(const std::string& bundlePath) {
    Properties properties = named(kOfxTypeImageEffect, "");
    properties.add({
        {kOfxPluginPropFilePath, bundlePath},
        {kOfxPropPluginDescription, ""},
        {kOfxImageEffectPluginPropGrouping, ""},
        Property::list(kOfxImageEffectPropSupportedContexts),
        Property::list(kOfxImageEffectPropSupportedPixelDepths),
        {kOfxImageEffectPluginPropSingleInstance, 0},
        {kOfxImageEffectPluginRenderThreadSafety, kOfxImageEffectRenderInstanceSafe},
        {kOfxImageEffectPluginPropHostFrameThreading, 1},
        {kOfxImageEffectPropSupportsMultiResolution, 1},
        {kOfxImageEffectPropSupportsTiles, 1},
        {kOfxImageEffectPropTemporalClipAccess, 0},
        {kOfxImageEffectPluginPropFieldRenderTwiceAlways, 1},
        {kOfxImageEffectPropSupportsMultipleClipDepths, 0},
        {kOfxImageEffectPropSupportsMultipleClipPARs, 0},
        {kOfxImageEffectPropOpenCLRenderSupported, "false"},
        {kOfxImageEffectPropCudaRenderSupported, "false"},
        {kOfxImageEffectPropMetalRenderSupported, "false"},
        {kOfxImageEffectPropNoSpatialAwareness, "false"},
    });
    return properties;
}

// Supported components start as an empty list for the plug-in to fill. The other properties have
// one element each, so setting index 1 gives kOfxStatErrBadIndex.
Properties clipDescriptorProperties(const std::string& name) {
    Properties properties = named(kOfxTypeClip, name);
    properties.add({
        Property::list(kOfxImageEffectPropSupportedComponents),
        {kOfxImageEffectPropTemporalClipAccess, 0},
        {kOfxImageEffectPropSupportsTiles, 1},
        {kOfxImageClipPropOptional, 0},
        {kOfxImageClipPropIsMask, 0},
        {kOfxImageClipPropFieldExtraction, kOfxImageFieldDoubled},
    });
    return properties;
}

std::optional<Properties> paramDescriptorProperties(std::string_view type, const std::string& name) {
    const ParamKind* kind = paramKind(type);
    // An unknown type yields no set at all, which lets the caller tell it from a parameter with
    // few properties.
    if (!kind) return std::nullopt;
    Properties properties = named(kOfxTypeParameter, name);
    properties.add({
        {kOfxParamPropType, std::string(type)},
        {kOfxParamPropScriptName, name},
        {kOfxParamPropHint, ""},
        {kOfxParamPropParent, ""},
        {kOfxParamPropSecret, 0},
        {kOfxParamPropEnabled, 1},
    });
    // The set is built in layers: what all kinds share, then the value, then the range, then what
    // belongs to single types. A kind that holds nothing gets no default and no animation flag.
    if (kind->holds != ParamKind::Holds::Nothing) addValue(properties, *kind);
    // The range takes the element type of the value, so an int parameter has int limits and a
    // double parameter has double limits.
    if (kind->hasRange && kind->holds == ParamKind::Holds::Int) addRange<int>(properties, kind->dimensions);
    if (kind->hasRange && kind->holds == ParamKind::Holds::Double) {
        addRange<double>(properties, kind->dimensions);
        addDoubleDisplay(properties, kind->dimensions);
    }
    const bool colour = type == kOfxParamTypeRGB || type == kOfxParamTypeRGBA;
    if (kind->dimensions > 1) {
        const Values labels = colour ? Values{"r", "g", "b", "a"} : Values{"x", "y", "z"};
        // Takes as many labels as there are dimensions: two give "x" and "y", and an RGB parameter
        // with three gives "r", "g" and "b". The list above must never be shorter than the number
        // of dimensions, or this would read past its end.
        properties.add({{kOfxParamPropDimensionLabel, Values(labels.begin(), labels.begin() + kind->dimensions)}});
    }
    if (type == kOfxParamTypeChoice) {
        properties.add({Property::list(kOfxParamPropChoiceOption), Property::list(kOfxParamPropChoiceOrder)});
    } else if (type == kOfxParamTypeStrChoice) {
        // Both lists start empty, and the plug-in appends the enum strings and the options shown
        // for them.
        properties.add({Property::list(kOfxParamPropChoiceEnum), Property::list(kOfxParamPropChoiceOption)});
    } else if (type == kOfxParamTypeString) {
        properties.add(
            {{kOfxParamPropStringMode, kOfxParamStringIsSingleLine}, {kOfxParamPropStringFilePathExists, 1}});
    } else if (type == kOfxParamTypeCustom) {
        // The cast makes the variant hold a void*, so that a plug-in can store its callback with
        // the pointer setter.
        properties.add({{kOfxParamPropCustomInterpCallbackV1, static_cast<void*>(nullptr)}});
    } else if (type == kOfxParamTypeGroup) {
        properties.add({{kOfxParamPropGroupOpen, 1}});
    } else if (type == kOfxParamTypePage) {
        properties.add({Property::list(kOfxParamPropPageChild)});
    }
    return properties;
}

// Turns an effect's descriptor properties into those of an instance: because add replaces by name,
// the type changes from kOfxTypeImageEffect to kOfxTypeImageEffectInstance, and properties not
// named here keep their values. The instance data pointer starts null, for the plug-in to set.
void addEffectInstanceProperties(Properties& properties) {
    properties.add({
        {kOfxPropType, kOfxTypeImageEffectInstance},
        {kOfxPropInstanceData, static_cast<void*>(nullptr)},
        {kOfxPropIsInteractive, 0},
        {kOfxImageEffectPropFrameRate, 24.0},
    });
}

// Presents the clip as connected, with float RGBA pixels that are not premultiplied. The mapped
// and unmapped entries agree, so a plug-in sees no conversion between source and delivered format;
// a change to one pair member needs the same change in the other to keep that true. The type
// property is not among these and stays as it was.
void addClipInstanceProperties(Properties& properties) {
    properties.add({
        {kOfxImageClipPropConnected, 1},
        {kOfxImageEffectPropPixelDepth, kOfxBitDepthFloat},
        {kOfxImageEffectPropComponents, kOfxImageComponentRGBA},
        {kOfxImageClipPropUnmappedPixelDepth, kOfxBitDepthFloat},
        {kOfxImageClipPropUnmappedComponents, kOfxImageComponentRGBA},
        {kOfxImageEffectPropPreMultiplication, kOfxImageUnPreMultiplied},
        {kOfxImagePropPixelAspectRatio, 1.0},
        {kOfxImageClipPropFieldOrder, kOfxImageFieldNone},
    });
}

}  // namespace vl::host

#include "host/StandardProperties.h"

#include <limits>

#include "ofxGPURender.h"
#include "ofxImageEffect.h"

namespace vl::host {
namespace {

using Values = std::vector<Value>;

Properties named(const char* type, const std::string& name) {
    return {{kOfxPropType, type},
            {kOfxPropName, name},
            {kOfxPropLabel, name},
            {kOfxPropShortLabel, name},
            {kOfxPropLongLabel, name}};
}

void addValue(Properties& properties, Value zero) {
    properties.add({{kOfxParamPropDefault, std::move(zero)},
                    {kOfxParamPropAnimates, 1},
                    {kOfxParamPropCanUndo, 1},
                    {kOfxParamPropPersistant, 1},
                    {kOfxParamPropEvaluateOnChange, 1},
                    {kOfxParamPropCacheInvalidation, kOfxParamInvalidateValueChange}});
}

template <class T>
void addNumber(Properties& properties) {
    using Limits = std::numeric_limits<T>;
    addValue(properties, T{});
    properties.add({{kOfxParamPropMin, Limits::lowest()},
                    {kOfxParamPropMax, Limits::max()},
                    {kOfxParamPropDisplayMin, Limits::lowest()},
                    {kOfxParamPropDisplayMax, Limits::max()}});
}

}  // namespace

Properties hostProperties() {
    Properties properties = named(kOfxTypeImageEffectHost, "com.vl.host");
    properties.add({
        {kOfxPropAPIVersion, Values{1, 5}},
        {kOfxImageEffectHostPropIsBackground, 1},
        {kOfxImageEffectPropSupportedContexts, Values{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}},
        {kOfxImageEffectPropSupportedComponents, kOfxImageComponentRGBA},
        {kOfxImageEffectPropSupportedPixelDepths, kOfxBitDepthFloat},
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
    Properties properties = named(kOfxTypeParameter, name);
    properties.add({
        {kOfxParamPropType, std::string(type)},
        {kOfxParamPropScriptName, name},
        {kOfxParamPropHint, ""},
        {kOfxParamPropParent, ""},
        {kOfxParamPropSecret, 0},
        {kOfxParamPropEnabled, 1},
    });
    if (type == kOfxParamTypeDouble) {
        addNumber<double>(properties);
        properties.add({{kOfxParamPropIncrement, 1.0},
                        {kOfxParamPropDigits, 2},
                        {kOfxParamPropDoubleType, kOfxParamDoubleTypePlain}});
    } else if (type == kOfxParamTypeInteger) {
        addNumber<int>(properties);
    } else if (type == kOfxParamTypeBoolean) {
        addValue(properties, 0);
    } else if (type == kOfxParamTypeStrChoice) {
        addValue(properties, "");
        properties.add({Property::list(kOfxParamPropChoiceEnum), Property::list(kOfxParamPropChoiceOption)});
    } else if (type == kOfxParamTypeGroup) {
        properties.add({{kOfxParamPropGroupOpen, 1}});
    } else if (type == kOfxParamTypePage) {
        properties.add({Property::list(kOfxParamPropPageChild)});
    } else if (type != kOfxParamTypePushButton) {
        return std::nullopt;
    }
    return properties;
}

void addEffectInstanceProperties(Properties& properties) {
    properties.add({
        {kOfxPropType, kOfxTypeImageEffectInstance},
        {kOfxPropInstanceData, static_cast<void*>(nullptr)},
        {kOfxPropIsInteractive, 0},
        {kOfxImageEffectPropFrameRate, 24.0},
    });
}

void addClipInstanceProperties(Properties& properties) {
    properties.add({
        {kOfxImageClipPropConnected, 1},
        {kOfxImageEffectPropPixelDepth, kOfxBitDepthFloat},
        {kOfxImageEffectPropComponents, kOfxImageComponentRGBA},
        {kOfxImageEffectPropPreMultiplication, kOfxImageUnPreMultiplied},
        {kOfxImagePropPixelAspectRatio, 1.0},
        {kOfxImageClipPropFieldOrder, kOfxImageFieldNone},
    });
}

}  // namespace vl::host

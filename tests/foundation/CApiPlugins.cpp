// Small plug-ins on the C API alone, for testing the host. None of them renders with OpenCL.
//
// "com.vl.test-kinds" defines one parameter of each kind, and renders a row of float RGBA pixels, one a parameter in
// definition order, holding the values it reads at the render time. The double's pixel also holds its derivative
// there and its integral from time 0. Pressing "push" sets every parameter to a value of its own through the suite.
// With "string" set to "slow", each render takes 20 ms more.
//
// "com.vl.test-8bit-rgb" copies its source, in host memory or in Metal buffers; it renders only 8-bit pixels, and
// prefers RGB on every clip although it takes RGBA too. "com.vl.test-yuv" takes only YUVA, which no host offers, and
// "com.vl.test-wrong-preference" prefers RGB, which it does not take.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "ofxGPURender.h"
#include "ofxImageEffect.h"
#include "ofxMemory.h"
#include "ofxParam.h"
#include "ofxProperty.h"
#include "platform/Metal.h"

namespace {

// Filled in by setHost and shared by the plug-ins here. A suite the host lacks is null, which the
// load action turns into an error before another action uses it.
const OfxPropertySuiteV1* properties = nullptr;
const OfxParameterSuiteV1* parameters = nullptr;
const OfxImageEffectSuiteV1* effects = nullptr;

// The C type in which a kind's values travel. The suite's value functions take variable arguments
// without type checks, so the choice of int, double or text must match the kind.
enum class Holds { Nothing, Int, Double, Text };

struct Kind {
    const char* type;
    const char* name;
    Holds holds;
    int dimensions;
};

// The order here is the order of definition and of the rendered pixels: integer is in pixel 0,
// str_choice in pixel 4, custom in pixel 12. The three kinds that hold nothing take no pixel.
constexpr Kind kKinds[] = {
    {kOfxParamTypeInteger, "integer", Holds::Int, 1},
    {kOfxParamTypeDouble, "double", Holds::Double, 1},
    {kOfxParamTypeBoolean, "boolean", Holds::Int, 1},
    {kOfxParamTypeChoice, "choice", Holds::Int, 1},
    {kOfxParamTypeStrChoice, "str_choice", Holds::Text, 1},
    {kOfxParamTypeRGBA, "rgba", Holds::Double, 4},
    {kOfxParamTypeRGB, "rgb", Holds::Double, 3},
    {kOfxParamTypeDouble2D, "double_2d", Holds::Double, 2},
    {kOfxParamTypeInteger2D, "integer_2d", Holds::Int, 2},
    {kOfxParamTypeDouble3D, "double_3d", Holds::Double, 3},
    {kOfxParamTypeInteger3D, "integer_3d", Holds::Int, 3},
    {kOfxParamTypeString, "string", Holds::Text, 1},
    {kOfxParamTypeCustom, "custom", Holds::Text, 1},
    {kOfxParamTypePushButton, "push", Holds::Nothing, 0},
    {kOfxParamTypeGroup, "group", Holds::Nothing, 0},
    {kOfxParamTypePage, "page", Holds::Nothing, 0},
};

/// Each value parameter's default, range (where it has one) and the value that "push" sets, as up to four numbers or
/// a text.
struct Values {
    // Numbers left out of an initializer are 0, and a first minimum equal to the first maximum
    // means that no range is set.
    double defaults[4];
    double minimum[4];
    double maximum[4];
    double pushed[4];
    const char* defaultText = nullptr;
    const char* pushedText = nullptr;
};

Values valuesOf(const Kind& kind) {
    const std::string name = kind.name;
    if (name == "integer") return {{3}, {-5}, {5}, {-4}};
    if (name == "double") return {{0.5}, {0}, {10}, {7.25}};
    if (name == "boolean") return {{1}, {}, {}, {0}};
    if (name == "choice") return {{1}, {}, {}, {2}};
    if (name == "rgba") return {{0.1, 0.2, 0.3, 0.4}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0.4, 0.3, 0.2, 0.1}};
    if (name == "rgb") return {{0.5, 0.25, 0.125}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0.5}};
    if (name == "double_2d") return {{0.25, -0.5}, {-1, -2}, {1, 2}, {-0.75, 1.5}};
    if (name == "integer_2d") return {{4, -6}, {-10, -10}, {10, 10}, {7, 8}};
    if (name == "double_3d") return {{1, 2, 3}, {-9, -9, -9}, {9, 9, 9}, {-1, -2, -3}};
    if (name == "integer_3d") return {{1, 2, 3}, {0, 0, 0}, {9, 9, 9}, {9, 8, 7}};
    if (name == "str_choice") return {{}, {}, {}, {}, "B", "C"};
    if (name == "string") return {{}, {}, {}, {}, "some text", "pushed"};
    // Reached by custom, and by the kinds that hold nothing, for which the callers ignore the
    // result.
    return {{}, {}, {}, {}, "custom data", "custom pushed"};
}

// Writes as many elements as the kind has, as ints or as doubles. For a text kind, or one without
// a value, it writes nothing.
void setNumbers(OfxPropertySetHandle set, const char* property, const Kind& kind, const double* numbers) {
    for (int i = 0; i < kind.dimensions; ++i) {
        if (kind.holds == Holds::Int) properties->propSetInt(set, property, i, static_cast<int>(numbers[i]));
        if (kind.holds == Holds::Double) properties->propSetDouble(set, property, i, numbers[i]);
    }
}

// What sets one plug-in apart from the others. The copying variants have no parameters and declare
// Metal support; the other one renders its parameters.
struct Variant {
    const char* identifier;
    const char* depth;
    const char* components[2];
    bool copies;
};

// The position here is also the template argument of mainEntry and the index used in the plugins
// table, so the three must stay in step.
constexpr Variant kVariants[] = {
    {"com.vl.test-kinds", kOfxBitDepthFloat, {kOfxImageComponentRGBA}, false},
    {"com.vl.test-8bit-rgb", kOfxBitDepthByte, {kOfxImageComponentRGB, kOfxImageComponentRGBA}, true},
    {"com.vl.test-yuv", kOfxBitDepthFloat, {"OfxImageComponentYUVA"}, true},
    {"com.vl.test-wrong-preference", kOfxBitDepthFloat, {kOfxImageComponentRGBA}, true},
};

OfxStatus describe(OfxImageEffectHandle effect, const Variant& variant) {
    OfxPropertySetHandle set = nullptr;
    effects->getPropertySet(effect, &set);
    properties->propSetString(set, kOfxPropLabel, 0, variant.identifier);
    properties->propSetString(set, kOfxImageEffectPropSupportedContexts, 0, kOfxImageEffectContextFilter);
    properties->propSetString(set, kOfxImageEffectPropSupportedPixelDepths, 0, variant.depth);
    if (variant.copies) properties->propSetString(set, kOfxImageEffectPropMetalRenderSupported, 0, "true");
    return kOfxStatOK;
}

OfxStatus describeInContext(OfxImageEffectHandle effect, const Variant& variant) {
    for (const char* name : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
        OfxPropertySetHandle clip = nullptr;
        effects->clipDefine(effect, name, &clip);
        // An entry not given in kVariants is null and ends the list.
        for (int i = 0; i < 2 && variant.components[i]; ++i) {
            properties->propSetString(clip, kOfxImageEffectPropSupportedComponents, i, variant.components[i]);
        }
    }
    if (variant.copies) return kOfxStatOK;
    OfxParamSetHandle params = nullptr;
    effects->getParamSet(effect, &params);
    for (const Kind& kind : kKinds) {
        OfxPropertySetHandle param = nullptr;
        // The first kind that the host refuses ends the description with its status; kOfxStatOK is
        // 0 and lets the loop go on.
        if (const OfxStatus status = parameters->paramDefine(params, kind.type, kind.name, &param)) return status;
        const Values values = valuesOf(kind);
        if (kind.holds == Holds::Text) properties->propSetString(param, kOfxParamPropDefault, 0, values.defaultText);
        if (kind.holds == Holds::Int || kind.holds == Holds::Double) {
            setNumbers(param, kOfxParamPropDefault, kind, values.defaults);
            // Boolean and choice have 0 at both ends and so get no range, while integer gets -5 to
            // 5.
            if (values.minimum[0] != values.maximum[0]) {
                setNumbers(param, kOfxParamPropMin, kind, values.minimum);
                setNumbers(param, kOfxParamPropMax, kind, values.maximum);
            }
        }
    }
    OfxParamHandle choice = nullptr;
    OfxPropertySetHandle choiceProperties = nullptr;
    parameters->paramGetHandle(params, "choice", &choice, &choiceProperties);
    // Three options make the default index 1 and the pushed index 2 valid. The labels are the
    // same, so just the index tells them apart.
    for (int i = 0; i < 3; ++i) properties->propSetString(choiceProperties, kOfxParamPropChoiceOption, i, "option");
    parameters->paramGetHandle(params, "str_choice", &choice, &choiceProperties);
    for (const char* option : {"A", "B", "C"}) {
        // The number of entries so far is the next free index, which puts A, B and C at 0, 1 and
        // 2. The enum and its label go to the same index, as they belong together.
        int count = 0;
        properties->propGetDimension(choiceProperties, kOfxParamPropChoiceEnum, &count);
        properties->propSetString(choiceProperties, kOfxParamPropChoiceEnum, count, option);
        properties->propSetString(choiceProperties, kOfxParamPropChoiceOption, count, option);
    }
    return kOfxStatOK;
}

// Looks the handle up by name on each call, so nothing is kept between actions. The null at the
// end leaves out the property set, which the callers do not need.
OfxParamHandle paramOf(OfxImageEffectHandle effect, const char* name) {
    OfxParamSetHandle params = nullptr;
    effects->getParamSet(effect, &params);
    OfxParamHandle param = nullptr;
    parameters->paramGetHandle(params, name, &param, nullptr);
    return param;
}

/// Reads up to four elements, as the C API passes them for the kind; a text gives its length and its first character.
OfxStatus read(OfxParamHandle param, const Kind& kind, double time, float* out) {
    int i[4] = {};
    double d[4] = {};
    char* text = nullptr;
    OfxStatus status = kOfxStatOK;
    // Four addresses are passed whatever the kind. The host fills as many as the kind has, and the
    // rest keep their 0.
    if (kind.holds == Holds::Int) status = parameters->paramGetValueAtTime(param, time, &i[0], &i[1], &i[2], &i[3]);
    if (kind.holds == Holds::Double) status = parameters->paramGetValueAtTime(param, time, &d[0], &d[1], &d[2], &d[3]);
    if (kind.holds == Holds::Text) status = parameters->paramGetValueAtTime(param, time, &text);
    for (int n = 0; n < kind.dimensions && n < 4; ++n) out[n] = kind.holds == Holds::Int ? i[n] : float(d[n]);
    // The default "some text" gives 9 and 115, the code of 's'. An empty text gives 0 and 0, as
    // its first character is the terminator.
    if (text) {
        out[0] = float(std::strlen(text));
        out[1] = text[0];
    }
    // Just the one-dimensional double gets these extras, in channels its value leaves free. A
    // constant 0.5 read at time 10 has slope 0 and area 5. After a failure the later calls are
    // left out and the first status is returned.
    if (kind.holds == Holds::Double && kind.dimensions == 1) {
        double slope = 0, area = 0;
        if (!status) status = parameters->paramGetDerivative(param, time, &slope);
        if (!status) status = parameters->paramGetIntegral(param, 0, time, &area);
        out[1] = float(slope);
        out[2] = float(area);
    }
    return status;
}

/// An image fetched from a clip, given back when it goes.
struct Image {
    Image(OfxImageEffectHandle effect, const char* clipName, double time) {
        OfxImageClipHandle clip = nullptr;
        effects->clipGetHandle(effect, clipName, &clip, nullptr);
        status = effects->clipGetImage(clip, time, nullptr, &handle);
        // A failed fetch leaves the data null and the format empty, and the destructor then gives
        // nothing back.
        if (status) return;
        properties->propGetPointer(handle, kOfxImagePropData, 0, &data);
        properties->propGetIntN(handle, kOfxImagePropBounds, 4, bounds);
        properties->propGetInt(handle, kOfxImagePropRowBytes, 0, &rowBytes);
        char* text = nullptr;
        properties->propGetString(handle, kOfxImageEffectPropPixelDepth, 0, &text);
        format = text;
        properties->propGetString(handle, kOfxImageEffectPropComponents, 0, &text);
        format += text;
    }
    // A copy would release the same handle a second time.
    Image(const Image&) = delete;
    ~Image() {
        if (!status) effects->clipReleaseImage(handle);
    }

    OfxPropertySetHandle handle = nullptr;
    OfxStatus status;
    void* data = nullptr;
    int bounds[4] = {};
    int rowBytes = 0;
    std::string format;
};

/// Copies the source row by row; the two images must have one format, of the variant's depth, and one size. With
/// Metal, their data are buffers.
OfxStatus copy(OfxImageEffectHandle effect, double time, const Variant& variant, bool metal) {
    const Image source(effect, kOfxImageEffectSimpleSourceClipName, time);
    const Image output(effect, kOfxImageEffectOutputClipName, time);
    if (source.status || output.status) return kOfxStatFailed;
    // Equal row sizes matter because the loop below copies whole rows of that size. The format is
    // the depth followed by the components, so the prefix test turns away pixels of another depth.
    if (source.format != output.format || source.rowBytes != output.rowBytes ||
        !source.format.starts_with(variant.depth)) {
        return kOfxStatErrFormat;
    }
    // With Metal, the data pointer is a buffer object, whose contents give an address the CPU can
    // use. The wrapper is a temporary, so the address relies on the fetched image to hold the
    // buffer; both images live to the end of the function.
    const auto bytesOf = [&](void* data) {
        return static_cast<char*>(metal ? vl::mtl::Buffer::retained(data).contents() : data);
    };
    char *from = bytesOf(source.data), *to = bytesOf(output.data);
    for (int y = 0; y < output.bounds[3] - output.bounds[1]; ++y) {
        std::memcpy(to + y * output.rowBytes, from + y * source.rowBytes, output.rowBytes);
    }
    return kOfxStatOK;
}

OfxStatus render(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs, const Variant& variant) {
    double time = 0;
    properties->propGetDouble(inArgs, kOfxPropTime, 0, &time);
    int metal = 0;
    properties->propGetInt(inArgs, kOfxImageEffectPropMetalEnabled, 0, &metal);
    if (variant.copies) return copy(effect, time, variant, metal != 0);
    const Image output(effect, kOfxImageEffectOutputClipName, time);
    if (output.status) return output.status;
    void* data = output.data;
    const int* bounds = output.bounds;

    char* text = nullptr;
    parameters->paramGetValueAtTime(paramOf(effect, "string"), time, &text);
    if (std::string(text) == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(20));

    OfxStatus status = kOfxStatOK;
    auto* pixel = static_cast<float*>(data);
    for (const Kind& kind : kKinds) {
        // Skips kinds without a value, and stops writing at the end of the first row: in an image
        // 5 pixels wide, the parameters after str_choice are left out.
        if (kind.holds == Holds::Nothing || pixel >= static_cast<float*>(data) + 4 * (bounds[2] - bounds[0])) continue;
        // Channels a kind does not use are 0, not what the memory held before.
        std::memset(pixel, 0, 4 * sizeof(float));
        // After the first failure, the remaining pixels stay 0 and that status is returned.
        if (!status) status = read(paramOf(effect, kind.name), kind, time, pixel);
        pixel += 4;
    }
    return status;
}

/// Sets every value parameter to its pushed value, as the C API passes it for the kind.
OfxStatus push(OfxImageEffectHandle effect) {
    for (const Kind& kind : kKinds) {
        const Values values = valuesOf(kind);
        const double* p = values.pushed;
        OfxParamHandle param = paramOf(effect, kind.name);
        OfxStatus status = kOfxStatOK;
        // Variable arguments are not converted to the type the host reads, so int kinds need the
        // casts and double kinds must get doubles. Arguments beyond the kind's dimensions are
        // ignored; three ints are enough, as no int kind here has more. A kind without a value
        // skips the three calls and leaves the status at OK.
        if (kind.holds == Holds::Text) status = parameters->paramSetValue(param, values.pushedText);
        if (kind.holds == Holds::Double) status = parameters->paramSetValue(param, p[0], p[1], p[2], p[3]);
        if (kind.holds == Holds::Int) status = parameters->paramSetValue(param, int(p[0]), int(p[1]), int(p[2]));
        // Ends at the first refusal; the parameters set before it keep their new values.
        if (status) return status;
    }
    return kOfxStatOK;
}

OfxStatus instanceChanged(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs) {
    char* name = nullptr;
    properties->propGetString(inArgs, kOfxPropName, 0, &name);
    // A change that push itself makes carries another parameter's name, so being told of it does
    // not start the push again.
    return name && std::strcmp(name, "push") == 0 ? push(effect) : kOfxStatOK;
}

/// Asks for RGB on every clip.
OfxStatus preferRgb(OfxImageEffectHandle effect, OfxPropertySetHandle outArgs) {
    for (const char* clip : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
        // The preference has one property per clip, named by this prefix and the clip's name, such
        // as OfxImageClipPropComponents_Output.
        const std::string name = std::string("OfxImageClipPropComponents_") + clip;
        properties->propSetString(outArgs, name.c_str(), 0, kOfxImageComponentRGB);
    }
    return effect ? kOfxStatOK : kOfxStatFailed;
}

// An entry point is not told which plug-in it serves, so each variant gets a function of its own,
// with its index fixed at compile time.
template <int N>
OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs) {
    const Variant& variant = kVariants[N];
    auto* effect = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
    const std::string name = action;
    if (name == kOfxActionLoad) return properties && parameters && effects ? kOfxStatOK : kOfxStatErrMissingHostFeature;
    if (name == kOfxActionDescribe) return describe(effect, variant);
    if (name == kOfxImageEffectActionDescribeInContext) return describeInContext(effect, variant);
    if (name == kOfxImageEffectActionRender) return render(effect, inArgs, variant);
    // Button presses matter just to the variant with parameters, and clip preferences to the
    // copying ones. Actions not handled here get the default reply, which leaves them to the host.
    if (name == kOfxActionInstanceChanged && !variant.copies) return instanceChanged(effect, inArgs);
    if (name == kOfxImageEffectActionGetClipPreferences && variant.copies) return preferRgb(effect, outArgs);
    return kOfxStatReplyDefault;
}

// The host calls this for a plug-in before its first action. The four plug-ins share the pointers,
// so the latest call decides for all of them.
void setHost(OfxHost* host) {
    properties = static_cast<const OfxPropertySuiteV1*>(host->fetchSuite(host->host, kOfxPropertySuite, 1));
    parameters = static_cast<const OfxParameterSuiteV1*>(host->fetchSuite(host->host, kOfxParameterSuite, 1));
    effects = static_cast<const OfxImageEffectSuiteV1*>(host->fetchSuite(host->host, kOfxImageEffectSuite, 1));
}

OfxPlugin plugins[] = {
    {kOfxImageEffectPluginApi, 1, kVariants[0].identifier, 1, 0, setHost, mainEntry<0>},
    {kOfxImageEffectPluginApi, 1, kVariants[1].identifier, 1, 0, setHost, mainEntry<1>},
    {kOfxImageEffectPluginApi, 1, kVariants[2].identifier, 1, 0, setHost, mainEntry<2>},
    {kOfxImageEffectPluginApi, 1, kVariants[3].identifier, 1, 0, setHost, mainEntry<3>},
};

}  // namespace

OfxExport int OfxGetNumberOfPlugins() { return std::size(plugins); }
OfxExport OfxPlugin* OfxGetPlugin(int nth) {
    // The table is static, so the pointers stay valid while the library is loaded. An index out of
    // range gives null.
    return nth >= 0 && nth < OfxGetNumberOfPlugins() ? &plugins[nth] : nullptr;
}

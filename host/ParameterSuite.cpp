#include <cstdarg>

#include "host/Instance.h"
#include "host/StandardProperties.h"
#include "host/Suites.h"

namespace vl::host {
namespace {

// A parameter set is the effect itself under another handle type.
Effect& effectOf(OfxParamSetHandle handle) { return *reinterpret_cast<Effect*>(handle); }
Param& paramOf(OfxParamHandle handle) { return *reinterpret_cast<Param*>(handle); }

OfxStatus define(OfxParamSetHandle handle, const char* type, const char* name, OfxPropertySetHandle* properties) {
    Effect& effect = effectOf(handle);
    if (effect.instance) return kOfxStatErrBadHandle;
    if (effect.findParam(name)) return kOfxStatErrExists;
    const std::optional<Properties> standard = paramDescriptorProperties(type, name);
    if (!standard) return kOfxStatErrUnsupported;
    Param& param = effect.params.emplace_back(Param{name, effect.withoutLacked(*standard)});
    if (properties) *properties = param.properties.handle();
    return kOfxStatOK;
}

OfxStatus getHandle(OfxParamSetHandle handle, const char* name, OfxParamHandle* result,
                    OfxPropertySetHandle* properties) {
    Param* param = effectOf(handle).findParam(name);
    if (!param) return kOfxStatErrUnknown;
    *result = reinterpret_cast<OfxParamHandle>(param);
    if (properties) *properties = param->properties.handle();
    return kOfxStatOK;
}

OfxStatus getSetProperties(OfxParamSetHandle handle, OfxPropertySetHandle* properties) {
    *properties = effectOf(handle).properties.handle();
    return kOfxStatOK;
}

OfxStatus getProperties(OfxParamHandle handle, OfxPropertySetHandle* properties) {
    *properties = paramOf(handle).properties.handle();
    return kOfxStatOK;
}

/// Writes the value at `time`, by default the instance's current time, through the pointer in `arguments`.
OfxStatus read(const Param& param, std::optional<double> time, va_list arguments) {
    if (!param.value) return kOfxStatErrBadHandle;
    // The standard keeps a returned string valid until the plug-in's next call.
    thread_local Value value;
    value = param.valueAt(time.value_or(param.instance->currentTime));
    if (const auto* number = std::get_if<double>(&value)) *va_arg(arguments, double*) = *number;
    if (const auto* number = std::get_if<int>(&value)) *va_arg(arguments, int*) = *number;
    if (auto* text = std::get_if<std::string>(&value)) *va_arg(arguments, char**) = text->data();
    return kOfxStatOK;
}

OfxStatus write(Param& param, std::optional<double> keyTime, va_list arguments) {
    if (!param.value) return kOfxStatErrBadHandle;
    Value value = *param.value;
    if (auto* number = std::get_if<double>(&value)) *number = va_arg(arguments, double);
    if (auto* number = std::get_if<int>(&value)) *number = va_arg(arguments, int);
    if (auto* text = std::get_if<std::string>(&value)) *text = va_arg(arguments, const char*);
    param.instance->editByPlugin(param, value, keyTime);
    return kOfxStatOK;
}

// va_start has to stand in the variadic function itself, so the four differ only in what they pass on.
#define RETURN_WITH_ARGUMENTS_AFTER(last, call) \
    va_list arguments;                          \
    va_start(arguments, last);                  \
    const OfxStatus status = call;              \
    va_end(arguments);                          \
    return status

OfxStatus getValue(OfxParamHandle handle, ...) {
    RETURN_WITH_ARGUMENTS_AFTER(handle, read(paramOf(handle), std::nullopt, arguments));
}
OfxStatus getValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
    RETURN_WITH_ARGUMENTS_AFTER(time, read(paramOf(handle), time, arguments));
}
OfxStatus setValue(OfxParamHandle handle, ...) {
    RETURN_WITH_ARGUMENTS_AFTER(handle, write(paramOf(handle), std::nullopt, arguments));
}
OfxStatus setValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
    RETURN_WITH_ARGUMENTS_AFTER(time, write(paramOf(handle), time, arguments));
}

OfxStatus getDerivative(OfxParamHandle, OfxTime, ...) { return kOfxStatErrUnsupported; }
OfxStatus getIntegral(OfxParamHandle, OfxTime, OfxTime, ...) { return kOfxStatErrUnsupported; }

OfxStatus getNumKeys(OfxParamHandle handle, unsigned int* count) {
    *count = static_cast<unsigned int>(paramOf(handle).keys.size());
    return kOfxStatOK;
}

}  // namespace

const OfxParameterSuiteV1& parameterSuite() {
    static const OfxParameterSuiteV1 suite{
        .paramDefine = define,
        .paramGetHandle = getHandle,
        .paramSetGetPropertySet = getSetProperties,
        .paramGetPropertySet = getProperties,
        .paramGetValue = getValue,
        .paramGetValueAtTime = getValueAtTime,
        .paramGetDerivative = getDerivative,
        .paramGetIntegral = getIntegral,
        .paramSetValue = setValue,
        .paramSetValueAtTime = setValueAtTime,
        .paramGetNumKeys = getNumKeys,
        .paramGetKeyTime = kUnsupported,
        .paramGetKeyIndex = kUnsupported,
        .paramDeleteKey = kUnsupported,
        .paramDeleteAllKeys = kUnsupported,
        .paramCopy = kUnsupported,
        // There is no undo history to group edits in.
        .paramEditBegin = [](OfxParamSetHandle, const char*) { return kOfxStatOK; },
        .paramEditEnd = [](OfxParamSetHandle) { return kOfxStatOK; },
    };
    return suite;
}

}  // namespace vl::host

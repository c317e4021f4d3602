/*
 * Implements the OpenFX parameter suite as C functions over the host's Effect and Param objects.
 * Each function turns its handle back into an object and answers with an error status where that
 * fails. The variadic entry points pass their va_list to `read`, `write` or `measure`, which take
 * from it as many arguments as the parameter has dimensions. Values set by the plug-in go through
 * Instance::editByPlugin and changes to keys through changeKeys, so both are reported back to the
 * plug-in in a change bracket.
 */
#include <cstdarg>

#include "host/Instance.h"
#include "host/ParamKinds.h"
#include "host/StandardProperties.h"
#include "host/Suites.h"

namespace vl::host {
namespace {

using Holds = ParamKind::Holds;

// A parameter set is the effect itself under another handle type.
Effect* effectOf(OfxParamSetHandle handle) { return Effect::live(handle); }

/// The parameter behind the handle, if it lives and holds a value.
Param* valuedParam(OfxParamHandle handle) {
    // Groups, pages and buttons fail for want of a value, and a parameter still being described
    // fails for want of an instance, so callers may use both without testing again.
    Param* param = Param::live(handle);
    return param && param->value && param->instance ? param : nullptr;
}

/// The parameter behind the handle, if it lives and holds doubles.
Param* doubleParam(OfxParamHandle handle) {
    Param* param = valuedParam(handle);
    return param && paramKind(param->type())->holds == Holds::Double ? param : nullptr;
}

OfxStatus define(OfxParamSetHandle handle, const char* type, const char* name, OfxPropertySetHandle* properties) {
    Effect* effect = effectOf(handle);
    // Parameters can be defined while an effect is being described, but not on an instance.
    if (!effect || effect->instance) return kOfxStatErrBadHandle;
    if (!type || !name) return kOfxStatErrValue;
    if (effect->findParam(name)) return kOfxStatErrExists;
    const std::optional<Properties> standard = paramDescriptorProperties(type, name);
    if (!standard) return kOfxStatErrUnsupported;
    // The new parameter gets the standard properties of its type, after the effect's withoutLacked
    // has been applied to them.
    Param& param = effect->params.emplace_back(name, effect->withoutLacked(*standard));
    if (properties) *properties = param.properties.handle();
    return kOfxStatOK;
}

// The handle is the address of the Param itself, so parameters must not move in memory while a
// plug-in may hold one. This works on a description as well as on an instance.
OfxStatus getHandle(OfxParamSetHandle handle, const char* name, OfxParamHandle* result,
                    OfxPropertySetHandle* properties) {
    Effect* effect = effectOf(handle);
    if (!effect) return kOfxStatErrBadHandle;
    if (!name || !result) return kOfxStatErrValue;
    Param* param = effect->findParam(name);
    if (!param) return kOfxStatErrUnknown;
    *result = reinterpret_cast<OfxParamHandle>(param);
    if (properties) *properties = param->properties.handle();
    return kOfxStatOK;
}

// The set has no properties of its own: the plug-in gets those of the effect.
OfxStatus getSetProperties(OfxParamSetHandle handle, OfxPropertySetHandle* properties) {
    Effect* effect = effectOf(handle);
    if (!effect) return kOfxStatErrBadHandle;
    if (!properties) return kOfxStatErrValue;
    *properties = effect->properties.handle();
    return kOfxStatOK;
}

OfxStatus getProperties(OfxParamHandle handle, OfxPropertySetHandle* properties) {
    // Looks up the bare parameter, not valuedParam, because buttons, groups and descriptions have
    // properties too.
    Param* param = Param::live(handle);
    if (!param) return kOfxStatErrBadHandle;
    if (!properties) return kOfxStatErrValue;
    *properties = param->properties.handle();
    return kOfxStatOK;
}

/// Writes each element of `value` through the next pointer in `arguments`, as the parameter's kind passes it.
OfxStatus writeOut(Holds holds, const Value& value, va_list arguments) {
    // The plug-in gets a pointer into the string inside `value`, so the caller must keep that
    // value alive after the return. The cast is there because the C interface takes a plain
    // char**.
    if (holds == Holds::Text) {
        char** text = va_arg(arguments, char**);
        if (!text) return kOfxStatErrValue;
        *text = const_cast<char*>(std::get<std::string>(value).c_str());
        return kOfxStatOK;
    }
    // One pointer is taken per element, four of double* for an RGBA. A null one stops the loop,
    // with the elements before it already written.
    for (const Value& element : elementsOf(value)) {
        if (holds == Holds::Int) {
            int* number = va_arg(arguments, int*);
            if (!number) return kOfxStatErrValue;
            *number = std::get<int>(element);
        } else {
            double* number = va_arg(arguments, double*);
            if (!number) return kOfxStatErrValue;
            *number = std::get<double>(element);
        }
    }
    return kOfxStatOK;
}

/// Writes the value at `time`, by default the instance's current time.
OfxStatus read(OfxParamHandle handle, std::optional<double> time, va_list arguments) {
    const Param* param = valuedParam(handle);
    if (!param) return kOfxStatErrBadHandle;
    // The standard keeps a returned string valid until the plug-in's next call.
    thread_local Value value;
    // Held per thread, so that a read on one render thread does not overwrite a string just
    // returned on another.
    value = param->valueAt(time.value_or(param->instance->currentTime));
    return writeOut(paramKind(param->type())->holds, value, arguments);
}

OfxStatus write(OfxParamHandle handle, std::optional<double> keyTime, va_list arguments) {
    Param* param = valuedParam(handle);
    if (!param) return kOfxStatErrBadHandle;
    const ParamKind& kind = *paramKind(param->type());
    std::vector<Value> elements;
    // va_arg cannot check types, so the kind alone decides what is taken. Variadic calls promote
    // float to double and bool to int, which is why these two types are enough for numbers.
    for (int i = 0; i < kind.dimensions; ++i) {
        if (kind.holds == Holds::Int) elements.emplace_back(va_arg(arguments, int));
        if (kind.holds == Holds::Double) elements.emplace_back(va_arg(arguments, double));
        if (kind.holds == Holds::Text) {
            const char* text = va_arg(arguments, const char*);
            if (!text) return kOfxStatErrValue;
            // The text is copied into a string, so the plug-in's buffer need not outlive the call.
            elements.emplace_back(text);
        }
    }
    // An exception must not cross the C interface into the plug-in, so it becomes a status here.
    try {
        param->instance->editByPlugin(*param, valueFromElements(elements), keyTime);
    } catch (const std::exception&) {
        return kOfxStatFailed;
    }
    return kOfxStatOK;
}

/// A slope or an area of each dimension of a double parameter, which moves in straight lines between its keys.
template <class Measure>
OfxStatus measure(OfxParamHandle handle, va_list arguments, Measure measure) {
    // Slopes and areas are refused for integers, booleans and text.
    const Param* param = doubleParam(handle);
    if (!param) return kOfxStatErrBadHandle;
    // Gives `measure` the value at a time as plain doubles, one per dimension, so that the
    // calculations need not know the kind.
    const auto at = [&](double time) {
        std::vector<double> numbers;
        for (const Value& element : elementsOf(param->valueAt(time))) numbers.push_back(std::get<double>(element));
        return numbers;
    };
    return writeOut(Holds::Double, measure(*param, at), arguments);
}

// Gives the slope of the segment between the keys on either side of `time`. With 0 at time 0 and 5
// at time 10, time 4 gives (5 - 0) / (10 - 0) = 0.5.
std::vector<double> slope(const Param& param, double time, const auto& at) {
    std::vector<double> result(at(time).size());
    // upper_bound finds the first key strictly after `time`, so a time exactly on a key takes the
    // segment that follows it.
    const auto after = param.keys.upper_bound(time);
    // Before the first key, from the last key on, and without keys, the value is constant and the
    // zeros stand.
    if (after == param.keys.begin() || after == param.keys.end()) return result;
    const double from = std::prev(after)->first, to = after->first;
    const std::vector<double> start = at(from), end = at(to);
    for (size_t i = 0; i < result.size(); ++i) result[i] = (end[i] - start[i]) / (to - from);
    return result;
}

/// Exact for straight lines: the trapezoids between the ends and every key between them.
std::vector<double> area(const Param& param, double from, double to, const auto& at) {
    // Reversed limits are swapped and the result negated, as for any integral.
    const double sign = to < from ? -1 : 1;
    if (to < from) std::swap(from, to);
    std::vector<double> times{from};
    // Keys exactly at either end are left out, because the ends are in the list already.
    for (auto key = param.keys.upper_bound(from); key != param.keys.end() && key->first < to; ++key) {
        times.push_back(key->first);
    }
    times.push_back(to);
    std::vector<double> result(at(from).size());
    // With values 0, 10 and 0 at keys 0, 10 and 20, the area from 5 to 15 uses times 5, 10 and 15:
    // 5 * (5 + 10) / 2 twice, so 75. Equal limits give 0.
    for (size_t t = 0; t + 1 < times.size(); ++t) {
        const std::vector<double> start = at(times[t]), end = at(times[t + 1]);
        for (size_t i = 0; i < result.size(); ++i)
            result[i] += sign * (times[t + 1] - times[t]) * (start[i] + end[i]) / 2;
    }
    return result;
}

/// Tells the instance of a change to a parameter's keys, as for any value the plug-in sets.
template <class Change>
OfxStatus changeKeys(OfxParamHandle handle, Change change) {
    Param* param = valuedParam(handle);
    if (!param) return kOfxStatErrBadHandle;
    const OfxStatus status = change(*param);
    // Reported after the change is complete, as the plug-in may read the parameter during the
    // report. A refused change sends no action.
    if (status == kOfxStatOK) param->instance->reportPluginEdit(*param);
    return status;
}

// va_start has to stand in the variadic function itself, so these differ only in what they pass on.
#define RETURN_WITH_ARGUMENTS_AFTER(last, call) \
    va_list arguments;                          \
    va_start(arguments, last);                  \
    const OfxStatus status = call;              \
    va_end(arguments);                          \
    return status

OfxStatus getValue(OfxParamHandle handle, ...) { RETURN_WITH_ARGUMENTS_AFTER(handle, read(handle, {}, arguments)); }
OfxStatus getValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
    RETURN_WITH_ARGUMENTS_AFTER(time, read(handle, time, arguments));
}
// Without a key time the instance decides: a parameter that already has keys gets one at the
// current time, another gets a new constant value.
OfxStatus setValue(OfxParamHandle handle, ...) { RETURN_WITH_ARGUMENTS_AFTER(handle, write(handle, {}, arguments)); }
OfxStatus setValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
    RETURN_WITH_ARGUMENTS_AFTER(time, write(handle, time, arguments));
}
OfxStatus getDerivative(OfxParamHandle handle, OfxTime time, ...) {
    RETURN_WITH_ARGUMENTS_AFTER(
        time, measure(handle, arguments, [&](const Param& param, const auto& at) { return slope(param, time, at); }));
}
// `from` may be later than `to`; `area` handles the order.
OfxStatus getIntegral(OfxParamHandle handle, OfxTime from, OfxTime to, ...) {
    RETURN_WITH_ARGUMENTS_AFTER(
        to, measure(handle, arguments, [&](const Param& param, const auto& at) { return area(param, from, to, at); }));
}

OfxStatus getNumKeys(OfxParamHandle handle, unsigned int* count) {
    const Param* param = valuedParam(handle);
    if (!param) return kOfxStatErrBadHandle;
    if (!count) return kOfxStatErrValue;
    *count = static_cast<unsigned int>(param->keys.size());
    return kOfxStatOK;
}

// Keys count from 0 in order of time, as the map sorts them.
OfxStatus getKeyTime(OfxParamHandle handle, unsigned int nth, OfxTime* time) {
    const Param* param = valuedParam(handle);
    if (!param) return kOfxStatErrBadHandle;
    if (!time) return kOfxStatErrValue;
    // Must come before std::next, which may not step past the end of the map.
    if (nth >= param->keys.size()) return kOfxStatErrBadIndex;
    *time = std::next(param->keys.begin(), nth)->first;
    return kOfxStatOK;
}

/// The key at `time` for a direction of 0, else the nearest key before (< 0) or after (> 0) it.
OfxStatus getKeyIndex(OfxParamHandle handle, OfxTime time, int direction, int* index) {
    const Param* param = valuedParam(handle);
    if (!param) return kOfxStatErrBadHandle;
    if (!index) return kOfxStatErrValue;
    const auto& keys = param->keys;
    // lower_bound gives the first key at or after `time`, upper_bound the first one after it. With
    // keys at 0, 10 and 20 and time 10, directions -1, 0 and 1 give indexes 0, 1 and 2.
    auto found = direction > 0 ? keys.upper_bound(time) : keys.lower_bound(time);
    // The key before lower_bound is strictly earlier than `time`; where there is none, end() marks
    // the failure tested below.
    if (direction < 0) found = found == keys.begin() ? keys.end() : std::prev(found);
    if (found == keys.end() || (direction == 0 && found->first != time)) return kOfxStatFailed;
    *index = static_cast<int>(std::distance(keys.begin(), found));
    return kOfxStatOK;
}

OfxStatus deleteKey(OfxParamHandle handle, OfxTime time) {
    return changeKeys(handle, [time](Param& param) {
        // The time must equal that of the key exactly; a near one counts as not found.
        const auto key = param.keys.find(time);
        if (key == param.keys.end()) return kOfxStatErrBadIndex;
        // The last key's value stays as the value at all times.
        if (param.keys.size() == 1) param.value = key->second;
        param.keys.erase(key);
        return kOfxStatOK;
    });
}

OfxStatus deleteAllKeys(OfxParamHandle handle) {
    return changeKeys(handle, [](Param& param) {
        // Taken before the keys are cleared, as it is computed from them: the value seen at the
        // current time becomes the constant one.
        param.value = param.valueAt(param.instance->currentTime);
        param.keys.clear();
        return kOfxStatOK;
    });
}

/// Copies the value and the keys, moved by `offset`; with `frames`, only the keys in that range.
OfxStatus copy(OfxParamHandle to, OfxParamHandle from, OfxTime offset, const OfxRangeD* frames) {
    const Param* source = valuedParam(from);
    // The source is checked here because changeKeys knows only the target.
    if (!source || !valuedParam(to)) return kOfxStatErrBadHandle;
    return changeKeys(to, [&](Param& target) {
        // Copying a parameter onto itself is refused, since the steps below would clear the keys
        // they are about to read.
        if (target.type() != source->type() || &target == source) return kOfxStatErrValue;
        // Takes times of the source, before the offset, with both ends of the range included.
        const auto inRange = [&](double time) { return !frames || (time >= frames->min && time <= frames->max); };
        // With a range, the target keeps its constant value and the keys outside that range.
        if (!frames) {
            target.value = source->value;
            target.keys.clear();
        }
        // Subtracting the offset turns a target time into a source time. With frames 0 to 10 and
        // an offset of 100, the target loses its keys from 100 to 110, and the source's key at 5
        // arrives at 105.
        std::erase_if(target.keys, [&](const auto& key) { return inRange(key.first - offset); });
        for (const auto& [time, value] : source->keys) {
            if (inRange(time) && target.animates()) target.keys[time + offset] = value;
        }
        return kOfxStatOK;
    });
}

// Grouping has no effect on the reports: each edit inside still gets a bracket of its own.
OfxStatus editBracket(OfxParamSetHandle handle) { return effectOf(handle) ? kOfxStatOK : kOfxStatErrBadHandle; }

}  // namespace

// One table serves all callers and lives until the program ends, so a plug-in may keep the
// pointer.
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
        .paramGetKeyTime = getKeyTime,
        .paramGetKeyIndex = getKeyIndex,
        .paramDeleteKey = deleteKey,
        .paramDeleteAllKeys = deleteAllKeys,
        .paramCopy = copy,
        // There is no undo history to group edits in.
        .paramEditBegin = [](OfxParamSetHandle handle, const char*) { return editBracket(handle); },
        .paramEditEnd = editBracket,
    };
    return suite;
}

}  // namespace vl::host

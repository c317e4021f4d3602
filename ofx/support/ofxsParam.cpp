/*
 * Defines parameters while an effect is described, and reads and writes them on its instances,
 * through the host's parameter suite. ParamSetDescriptor and ParamSet each funnel their typed
 * methods through one template, which calls the suite, turns a failing status into an exception
 * and keeps the resulting object in the set. Values pass through variadic C functions that check
 * no types, so the pairing of C++ class, type string and stored type has to be right here.
 */
#include "ofxsParam.h"

#include "ofxsSuites.h"

namespace OFX {
namespace {

using Private::suites;

/// Reads a value of type T through `get`, which passes its argument on to one of the suite's variadic getters.
template <class T, class Getter>
T readValue(Getter get) {
    if constexpr (std::is_same_v<T, std::string>) {
        // The host hands back a pointer to its text, which the return copies into a std::string. A
        // null pointer becomes an empty string.
        char* text = nullptr;
        throwSuiteStatusException(get(&text));
        return text ? text : "";
    } else {
        // The host writes through this address unchecked, so the variable needs the type Stored
        // gives for T, which may differ from T. The return converts it.
        Stored<T> value{};
        throwSuiteStatusException(get(&value));
        return value;
    }
}

// An option is one index in two parallel lists. With two options present, the third puts its
// identifier and its label both at index 2. Appending to one list alone would shift every later
// pair.
void appendChoiceOption(PropertySet& properties, const std::string& identifier, const std::string& label) {
    properties.append(kOfxParamPropChoiceEnum, identifier);
    properties.append(kOfxParamPropChoiceOption, label);
}

}  // namespace

void ParamDescriptor::setParent(const GroupParamDescriptor& parent) {
    _properties.set(kOfxParamPropParent, parent.getName());
}

void DoubleParamDescriptor::setDoubleType(DoubleTypeEnum type) {
    // Indexed by DoubleTypeEnum, so the names have to stay in the order of the enum.
    constexpr const char* kNames[] = {kOfxParamDoubleTypePlain, kOfxParamDoubleTypeAngle, kOfxParamDoubleTypeScale};
    _properties.set<std::string>(kOfxParamPropDoubleType, kNames[type]);
}

void StrChoiceParamDescriptor::appendOption(const std::string& identifier, const std::string& label) {
    appendChoiceOption(_properties, identifier, label);
}

template <class D>
D* ParamSetDescriptor::define(const char* type, const std::string& name) {
    OfxPropertySetHandle properties = nullptr;
    throwSuiteStatusException(suites.param->paramDefine(_handle, type, name.c_str(), &properties),
                              "the host refused to define '" + name + "' as " + type);
    // The set owns the descriptor and the caller only borrows it. The downcast is sound because
    // the object was created as a D in the same expression.
    return static_cast<D*>(_descriptors.emplace_back(std::make_unique<D>(name, properties)).get());
}

// This and the define methods below fix which descriptor class goes with which type string. The
// compiler cannot check the pair, so a new kind of parameter has to match both.
DoubleParamDescriptor* ParamSetDescriptor::defineDoubleParam(const std::string& name) {
    return define<DoubleParamDescriptor>(kOfxParamTypeDouble, name);
}
IntParamDescriptor* ParamSetDescriptor::defineIntParam(const std::string& name) {
    return define<IntParamDescriptor>(kOfxParamTypeInteger, name);
}
BooleanParamDescriptor* ParamSetDescriptor::defineBooleanParam(const std::string& name) {
    return define<BooleanParamDescriptor>(kOfxParamTypeBoolean, name);
}
StrChoiceParamDescriptor* ParamSetDescriptor::defineStrChoiceParam(const std::string& name) {
    return define<StrChoiceParamDescriptor>(kOfxParamTypeStrChoice, name);
}
PushButtonParamDescriptor* ParamSetDescriptor::definePushButtonParam(const std::string& name) {
    return define<PushButtonParamDescriptor>(kOfxParamTypePushButton, name);
}
GroupParamDescriptor* ParamSetDescriptor::defineGroupParam(const std::string& name) {
    return define<GroupParamDescriptor>(kOfxParamTypeGroup, name);
}
PageParamDescriptor* ParamSetDescriptor::definePageParam(const std::string& name) {
    return define<PageParamDescriptor>(kOfxParamTypePage, name);
}

template <class T>
T ValueParam<T>::getValue() const {
    // The lambda is generic because readValue passes a char** for strings and a Stored<T>* for the
    // rest.
    return readValue<T>([&](auto* value) { return suites.param->paramGetValue(_handle, value); });
}

template <class T>
T ValueParam<T>::getValueAtTime(double time) const {
    return readValue<T>([&](auto* value) { return suites.param->paramGetValueAtTime(_handle, time, value); });
}

template <class T>
void ValueParam<T>::setValue(const T& value) {
    // A variadic call does not convert its arguments to what the host expects, so a string goes as
    // its characters and other values are first turned into Stored<T>.
    if constexpr (std::is_same_v<T, std::string>) {
        throwSuiteStatusException(suites.param->paramSetValue(_handle, value.c_str()));
    } else {
        throwSuiteStatusException(suites.param->paramSetValue(_handle, Stored<T>{value}));
    }
}

// The member bodies are visible in this file alone, so ValueParam works for these four types and
// another needs a line here.
template class ValueParam<double>;
template class ValueParam<int>;
template class ValueParam<bool>;
template class ValueParam<std::string>;

// Identifiers and labels are cleared together, or the two lists would no longer pair up by index.
void StrChoiceParam::resetOptions() {
    _properties.reset(kOfxParamPropChoiceEnum);
    _properties.reset(kOfxParamPropChoiceOption);
}

void StrChoiceParam::appendOption(const std::string& identifier, const std::string& label) {
    appendChoiceOption(_properties, identifier, label);
}

template <class P>
P* ParamSet::fetch(const char* type, const std::string& name) {
    OfxParamHandle handle = nullptr;
    OfxPropertySetHandle properties = nullptr;
    throwSuiteStatusException(suites.param->paramGetHandle(_handle, name.c_str(), &handle, &properties),
                              "the host does not know the parameter '" + name + "'");
    // Checked on every call, before the cached object is used: a name first fetched as a double
    // and later asked for as an int throws here instead of reaching a wrong downcast below.
    if (PropertySet(properties).get<std::string>(kOfxParamPropType) != type) {
        throw std::invalid_argument("the parameter '" + name + "' is not an " + type);
    }
    // A new name gets an empty slot, filled at once; a known name returns the same object as
    // before. Should creation throw, the slot stays null and the next fetch fills it.
    std::unique_ptr<Param>& param = _params[name];
    if (!param) param = std::make_unique<P>(handle, properties);
    return static_cast<P*>(param.get());
}

// As with the define methods, each fetch method pairs a class with the type string that the host
// has to report for the name.
DoubleParam* ParamSet::fetchDoubleParam(const std::string& name) {
    return fetch<DoubleParam>(kOfxParamTypeDouble, name);
}
IntParam* ParamSet::fetchIntParam(const std::string& name) { return fetch<IntParam>(kOfxParamTypeInteger, name); }
BooleanParam* ParamSet::fetchBooleanParam(const std::string& name) {
    return fetch<BooleanParam>(kOfxParamTypeBoolean, name);
}
StrChoiceParam* ParamSet::fetchStrChoiceParam(const std::string& name) {
    return fetch<StrChoiceParam>(kOfxParamTypeStrChoice, name);
}

}  // namespace OFX

// Parameters: the descriptors a plug-in defines and the handles its instances use.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ofxParam.h"
#include "ofxsCore.h"

namespace OFX {

/// The type in which the host stores a parameter value of type T.
template <class T>
using Stored = std::conditional_t<std::is_same_v<T, bool>, int, T>;

enum DoubleTypeEnum { eDoubleTypePlain, eDoubleTypeAngle, eDoubleTypeScale };

class GroupParamDescriptor;

class ParamDescriptor : public Descriptor {
public:
    ParamDescriptor(std::string name, OfxPropertySetHandle properties)
        : Descriptor(properties), _name(std::move(name)) {}

    const std::string& getName() const { return _name; }
    void setHint(const std::string& hint) { _properties.setOptional(kOfxParamPropHint, hint); }
    void setScriptName(const std::string& name) { _properties.setOptional(kOfxParamPropScriptName, name); }
    void setIsSecret(bool secret) { _properties.set<int>(kOfxParamPropSecret, secret); }
    void setParent(const GroupParamDescriptor& parent);

private:
    std::string _name;
};

template <class T>
class ValueParamDescriptor : public ParamDescriptor {
public:
    using ParamDescriptor::ParamDescriptor;
    void setDefault(const T& value) { _properties.set<Stored<T>>(kOfxParamPropDefault, value); }
    void setCanUndo(bool canUndo) { _properties.setOptional<int>(kOfxParamPropCanUndo, canUndo); }
};

template <class T>
class NumberParamDescriptor : public ValueParamDescriptor<T> {
public:
    using ValueParamDescriptor<T>::ValueParamDescriptor;
    void setRange(T min, T max) {
        this->_properties.set(kOfxParamPropMin, min);
        this->_properties.set(kOfxParamPropMax, max);
    }
    void setDisplayRange(T min, T max) {
        this->_properties.set(kOfxParamPropDisplayMin, min);
        this->_properties.set(kOfxParamPropDisplayMax, max);
    }
};

class DoubleParamDescriptor : public NumberParamDescriptor<double> {
public:
    using NumberParamDescriptor::NumberParamDescriptor;
    void setIncrement(double increment) { _properties.set(kOfxParamPropIncrement, increment); }
    void setDoubleType(DoubleTypeEnum type);
};

using IntParamDescriptor = NumberParamDescriptor<int>;
using BooleanParamDescriptor = ValueParamDescriptor<bool>;

class StrChoiceParamDescriptor : public ValueParamDescriptor<std::string> {
public:
    using ValueParamDescriptor::ValueParamDescriptor;
    void appendOption(const std::string& identifier, const std::string& label);
};

class PushButtonParamDescriptor : public ParamDescriptor {
public:
    using ParamDescriptor::ParamDescriptor;
};

class GroupParamDescriptor : public ParamDescriptor {
public:
    using ParamDescriptor::ParamDescriptor;
    void setOpen(bool open) { _properties.setOptional<int>(kOfxParamPropGroupOpen, open); }
};

class PageParamDescriptor : public ParamDescriptor {
public:
    using ParamDescriptor::ParamDescriptor;
    void addChild(const ParamDescriptor& child) { _properties.append(kOfxParamPropPageChild, child.getName()); }
};

/// Defines parameters, and owns their descriptors for the length of the describing action.
class ParamSetDescriptor {
public:
    explicit ParamSetDescriptor(OfxParamSetHandle handle) : _handle(handle) {}

    DoubleParamDescriptor* defineDoubleParam(const std::string& name);
    IntParamDescriptor* defineIntParam(const std::string& name);
    BooleanParamDescriptor* defineBooleanParam(const std::string& name);
    StrChoiceParamDescriptor* defineStrChoiceParam(const std::string& name);
    PushButtonParamDescriptor* definePushButtonParam(const std::string& name);
    GroupParamDescriptor* defineGroupParam(const std::string& name);
    PageParamDescriptor* definePageParam(const std::string& name);

private:
    template <class D>
    D* define(const char* type, const std::string& name);

    OfxParamSetHandle _handle;
    std::vector<std::unique_ptr<ParamDescriptor>> _descriptors;
};

/// One parameter of one effect instance.
class Param {
public:
    Param(OfxParamHandle handle, OfxPropertySetHandle properties) : _handle(handle), _properties(properties) {}
    Param(const Param&) = delete;
    Param& operator=(const Param&) = delete;
    virtual ~Param() = default;

    bool getIsEnable() const { return _properties.get<int>(kOfxParamPropEnabled); }
    void setEnabled(bool enabled) { _properties.set<int>(kOfxParamPropEnabled, enabled); }

protected:
    OfxParamHandle _handle;
    PropertySet _properties;
};

template <class T>
class ValueParam : public Param {
public:
    using Param::Param;

    T getValue() const;
    T getValueAtTime(double time) const;
    /// The host reports the change back, as a plug-in edit, before this returns.
    void setValue(const T& value);

    T getDefault() const { return _properties.get<Stored<T>>(kOfxParamPropDefault); }
    void setDefault(const T& value) { _properties.set<Stored<T>>(kOfxParamPropDefault, value); }

    /// The bounds of a number's values.
    void getRange(T& min, T& max) const requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        min = _properties.get<T>(kOfxParamPropMin);
        max = _properties.get<T>(kOfxParamPropMax);
    }
};

using DoubleParam = ValueParam<double>;
using IntParam = ValueParam<int>;
using BooleanParam = ValueParam<bool>;

/// A choice whose value is the identifier of an option. Changing the options never changes the value.
class StrChoiceParam : public ValueParam<std::string> {
public:
    using ValueParam::ValueParam;

    void resetOptions();
    void appendOption(const std::string& identifier, const std::string& label);
    int getNOptions() const { return _properties.dimension(kOfxParamPropChoiceEnum); }
    std::string getOption(int index) const { return _properties.get<std::string>(kOfxParamPropChoiceEnum, index); }
};

/// The parameters of an instance. A fetched parameter lives as long as the set; fetching one that the host does not
/// know, or knows as another kind, throws.
class ParamSet {
public:
    explicit ParamSet(OfxParamSetHandle handle) : _handle(handle) {}

    DoubleParam* fetchDoubleParam(const std::string& name);
    IntParam* fetchIntParam(const std::string& name);
    BooleanParam* fetchBooleanParam(const std::string& name);
    StrChoiceParam* fetchStrChoiceParam(const std::string& name);

private:
    template <class P>
    P* fetch(const char* type, const std::string& name);

    OfxParamSetHandle _handle;
    std::map<std::string, std::unique_ptr<Param>> _params;
};

}  // namespace OFX

// The host's side of an OpenFX property set.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/Handles.h"
#include "ofxCore.h"

namespace vl::host {

/// One element of a property, or the value of a parameter. Booleans are ints; a parameter of several dimensions holds
/// them in one vector.
using Value = std::variant<int, double, std::string, void*, std::vector<int>, std::vector<double>>;

struct Property {
    /// A property that always has as many elements as it starts with.
    Property(std::string name, std::vector<Value> values);
    Property(std::string name, Value value) : Property(std::move(name), std::vector{std::move(value)}) {}
    /// A list that starts empty and grows at its end, of elements of the type of `element`.
    static Property list(std::string name, Value element = std::string());

    std::string name;
    std::vector<Value> values;
    std::vector<Value> initialValues;
    bool isList = false;
    Value listElement{};
    bool setByPlugin = false;
};

/// Holds only the properties it was given: a plug-in that uses another name, type or index gets an error status.
class Properties : public Registered<Properties> {
public:
    Properties() = default;
    Properties(std::initializer_list<Property> properties) : _properties(properties) {}

    /// Null for a handle that is not a live property set.
    static Properties* from(OfxPropertySetHandle handle) { return live(handle); }
    OfxPropertySetHandle handle() { return reinterpret_cast<OfxPropertySetHandle>(this); }

    /// Adds the properties, replacing any of the same name.
    void add(std::initializer_list<Property> properties);
    void remove(std::string_view name);

    Property* find(std::string_view name);
    const Property* find(std::string_view name) const { return const_cast<Properties*>(this)->find(name); }
    /// Throws when there is no such property.
    const Property& at(std::string_view name) const;
    const std::vector<Property>& all() const { return _properties; }

    template <class T>
    const T& get(std::string_view name) const {
        return std::get<T>(at(name).values.at(0));
    }
    std::vector<std::string> strings(std::string_view name) const;

private:
    std::vector<Property> _properties;
};

}  // namespace vl::host

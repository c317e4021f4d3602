/*
 * Stores named properties in a vector and finds them by linear search. Each property keeps its
 * starting values beside the current ones, so that it can be reset.
 */
#include "host/Properties.h"

#include <algorithm>
#include <stdexcept>

namespace vl::host {

// The members are initialised in declaration order: values copies the argument before
// initialValues moves it away.
Property::Property(std::string name, std::vector<Value> values)
    : name(std::move(name)), values(values), initialValues(std::move(values)) {}

Property Property::list(std::string name, Value element) {
    Property property(std::move(name), std::vector<Value>{});
    property.isList = true;
    property.listElement = std::move(element);
    return property;
}

// A replaced property moves to the end, and a later duplicate within the list wins. Pointers from
// find() do not survive this call.
void Properties::add(std::initializer_list<Property> properties) {
    for (const Property& property : properties) {
        remove(property.name);
        _properties.push_back(property);
    }
}

void Properties::remove(std::string_view name) {
    std::erase_if(_properties, [name](const Property& property) { return property.name == name; });
}

Property* Properties::find(std::string_view name) {
    const auto found = std::ranges::find(_properties, name, &Property::name);
    return found == _properties.end() ? nullptr : &*found;
}

const Property& Properties::at(std::string_view name) const {
    const auto found = std::ranges::find(_properties, name, &Property::name);
    if (found == _properties.end()) throw std::out_of_range("no property " + std::string(name));
    return *found;
}

std::vector<std::string> Properties::strings(std::string_view name) const {
    std::vector<std::string> strings;
    // Throws std::bad_variant_access if an element is not a string.
    for (const Value& value : at(name).values) strings.push_back(std::get<std::string>(value));
    return strings;
}

}  // namespace vl::host

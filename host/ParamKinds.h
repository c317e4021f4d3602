// The kinds of parameter that the standard defines, and what the host needs to know of each to hold its value.
#pragma once

#include "host/Properties.h"

namespace vl::host {

struct ParamKind {
    enum class Holds { Nothing, Int, Double, Text };

    std::string_view type;
    Holds holds;
    int dimensions;  ///< 0 for buttons, groups and pages.
    bool animates;   ///< Whether this host keeps keyframes for it; the others hold one value at all times.
    bool hasRange;
};

/// Null for a kind that this host does not offer.
const ParamKind* paramKind(std::string_view type);

/// A value of the kind with every element zero or empty: an int, double or string, or a vector of several.
Value zeroOf(const ParamKind& kind);
/// A parameter's value from the elements of a property such as its default, and back.
Value valueFromElements(const std::vector<Value>& elements);
std::vector<Value> elementsOf(const Value& value);

struct Param;
/// The value with each number brought inside the parameter's range, as hosts clamp what a user types. Values of kinds
/// without a range come back as they are.
Value clampToRange(const Param& param, const Value& value);

}  // namespace vl::host

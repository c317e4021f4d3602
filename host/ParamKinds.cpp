/*
 * Lists the kinds of parameter in one constant table and converts between the two shapes of a
 * value: a single Value, and a list with one Value per element. clampToRange uses both
 * conversions, splitting a value, limiting each number and joining the result.
 */
#include "host/ParamKinds.h"

#include <algorithm>

#include "host/Effect.h"
#include "ofxParam.h"

namespace vl::host {
namespace {

using Holds = ParamKind::Holds;

// Choices by index, strings and custom parameters do not animate here, as the host's properties say.
constexpr ParamKind kKinds[] = {
    // type                    holds           dimensions animates range
    {kOfxParamTypeInteger, Holds::Int, 1, true, true},     {kOfxParamTypeDouble, Holds::Double, 1, true, true},
    {kOfxParamTypeBoolean, Holds::Int, 1, true, false},    {kOfxParamTypeChoice, Holds::Int, 1, false, false},
    {kOfxParamTypeStrChoice, Holds::Text, 1, true, false}, {kOfxParamTypeRGBA, Holds::Double, 4, true, true},
    {kOfxParamTypeRGB, Holds::Double, 3, true, true},      {kOfxParamTypeDouble2D, Holds::Double, 2, true, true},
    {kOfxParamTypeInteger2D, Holds::Int, 2, true, true},   {kOfxParamTypeDouble3D, Holds::Double, 3, true, true},
    {kOfxParamTypeInteger3D, Holds::Int, 3, true, true},   {kOfxParamTypeString, Holds::Text, 1, false, false},
    {kOfxParamTypeCustom, Holds::Text, 1, false, false},   {kOfxParamTypeGroup, Holds::Nothing, 0, false, false},
    {kOfxParamTypePage, Holds::Nothing, 0, false, false},  {kOfxParamTypePushButton, Holds::Nothing, 0, false, false},
};

}  // namespace

// Compares the text of the type, not its address. The result points into the constant table, so it
// stays valid for the whole run.
const ParamKind* paramKind(std::string_view type) {
    const auto found = std::ranges::find(kKinds, type, &ParamKind::type);
    return found == std::end(kKinds) ? nullptr : found;
}

// An RGBA gives a vector of four 0.0, a double a bare 0.0, and a kind that holds nothing a null
// pointer.
Value zeroOf(const ParamKind& kind) {
    switch (kind.holds) {
        case Holds::Int: return kind.dimensions == 1 ? Value(0) : Value(std::vector<int>(kind.dimensions));
        case Holds::Double: return kind.dimensions == 1 ? Value(0.0) : Value(std::vector<double>(kind.dimensions));
        case Holds::Text: return std::string();
        case Holds::Nothing: break;
    }
    return nullptr;
}

Value valueFromElements(const std::vector<Value>& elements) {
    // A single element stays bare, so 0.5 does not become a vector of one.
    if (elements.size() == 1) return elements[0];
    const auto gather = [&]<class T>(std::vector<T> numbers) -> Value {
        for (const Value& element : elements) numbers.push_back(std::get<T>(element));
        return numbers;
    };
    // The first element decides the type of all: an int followed by a double throws, as does an
    // empty list.
    return std::holds_alternative<int>(elements.at(0)) ? gather(std::vector<int>{}) : gather(std::vector<double>{});
}

std::vector<Value> elementsOf(const Value& value) {
    return std::visit(
        []<class T>(const T& held) -> std::vector<Value> {
            // A string has begin() too, but counts as one element rather than as its characters.
            if constexpr (requires { held.begin(); } && !std::is_same_v<T, std::string>) {
                return {held.begin(), held.end()};
            } else {
                return {held};
            }
        },
        value);
}

Value clampToRange(const Param& param, const Value& value) {
    const ParamKind* kind = paramKind(param.type());
    const Property* minimum = param.properties.find(kOfxParamPropMin);
    const Property* maximum = param.properties.find(kOfxParamPropMax);
    if (!kind || !kind->hasRange || !minimum || !maximum) return value;
    std::vector<Value> elements = elementsOf(value);
    // Elements beyond the shorter of the two bound lists keep their value.
    for (size_t i = 0; i < elements.size() && i < minimum->values.size() && i < maximum->values.size(); ++i) {
        std::visit(
            [&]<class T>(T& number) {
                if constexpr (std::is_arithmetic_v<T>) {
                    // Bounds must have the same type as the number, or std::get throws.
                    const T low = std::get<T>(minimum->values[i]), high = std::get<T>(maximum->values[i]);
                    // std::clamp is undefined when the bounds are reversed, so such a range is
                    // ignored. With bounds 0 and 10, 12 becomes 10.
                    if (low <= high) number = std::clamp(number, low, high);
                }
            },
            elements[i]);
    }
    return valueFromElements(elements);
}

}  // namespace vl::host

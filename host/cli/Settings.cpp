/*
 * Turns the text that a user types for a parameter into a Value of the parameter's kind.
 * parseSetting chooses the way by type: booleans and choices are matched against what they allow,
 * text is taken as it stands, and numbers are split at the commas, parsed one by one and brought
 * into range. Text that does not fit throws std::invalid_argument with a message that says what
 * would; a number out of range only causes a warning.
 */
#include "host/cli/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "host/ParamKinds.h"

namespace vl::host::cli {
namespace {

using Holds = ParamKind::Holds;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    // getline yields no part after a final separator and none for an empty text. Adding it here
    // makes "1,2," three parts, so that it does not pass for a pair.
    if (text.empty() || text.back() == separator) parts.emplace_back();
    return parts;
}

// Empty unless the whole text is one finite number, so "3px", "inf" and an empty part all fail.
template <class T>
std::optional<T> number(const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(double(value))) return {};
    return value;
}

/// Elements joined by commas, as a user types them.
std::string typed(const Value& value) {
    std::ostringstream text;
    for (const Value& element : elementsOf(value)) {
        // A position above 0 means that an element has been written, so a comma is due.
        if (text.tellp() > 0) text << ',';
        std::visit(
            [&](const auto& held) {
                // visit must compile for each type a Value can hold; one that cannot be streamed
                // adds nothing.
                if constexpr (requires { text << held; }) text << held;
            },
            element);
    }
    return text.str();
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

// Marked noreturn so that chooseByIndex may end with this call.
[[noreturn]] void noSuchOption(const Param& param, const std::string& text, const std::vector<std::string>& options) {
    throw std::invalid_argument(param.name + " has no option '" + text + "'; its options are " + joined(options));
}

/// A choice by index takes the index or the label of an option.
int chooseByIndex(const Param& param, const std::string& text) {
    const std::vector<std::string> labels = param.properties.strings(kOfxParamPropChoiceOption);
    const std::optional<int> index = number<int>(text);
    // An index in range wins over a label. With three options, "2" is the third even if another is
    // labelled "2", while "2020" is no valid index and is looked up among the labels. Of equal
    // labels the first is taken.
    if (index && *index >= 0 && *index < std::ssize(labels)) return *index;
    const auto found = std::ranges::find(labels, text);
    if (found != labels.end()) return static_cast<int>(found - labels.begin());
    std::vector<std::string> options;
    // Lists both forms that are accepted, such as "0 (Linear)".
    for (size_t i = 0; i < labels.size(); ++i) options.push_back(std::to_string(i) + " (" + labels[i] + ")");
    noSuchOption(param, text, options);
}

Value parseNumbers(const Param& param, const ParamKind& kind, const std::string& text) {
    const std::vector<std::string> parts = split(text, ',');
    std::vector<Value> elements;
    // Stops at the first part that is no number, which leaves fewer elements than parts for the
    // check below.
    for (const std::string& part : parts) {
        if (kind.holds == Holds::Int) {
            const std::optional<int> whole = number<int>(part);
            if (!whole) break;
            elements.emplace_back(*whole);
        } else {
            const std::optional<double> real = number<double>(part);
            if (!real) break;
            elements.emplace_back(*real);
        }
    }
    // Both counts are needed. For two dimensions, "1,x" yields only one element, while "1,2,x"
    // yields the right two and is caught by its three parts.
    if (std::ssize(elements) != kind.dimensions || std::ssize(parts) != kind.dimensions) {
        const char* what = kind.holds == Holds::Int ? "whole number" : "number";
        throw std::invalid_argument(param.name + " takes " +
                                    (kind.dimensions == 1
                                         ? std::string("a ") + what
                                         : std::to_string(kind.dimensions) + " " + what + "s joined by commas") +
                                    ", not '" + text + "'");
    }
    return valueFromElements(elements);
}

}  // namespace

Value parseSetting(const Param& param, const std::string& text, const std::function<void(const std::string&)>& warn) {
    const ParamKind* kind = paramKind(param.type());
    if (!kind || kind->holds == Holds::Nothing) throw std::invalid_argument("'" + param.name + "' holds no value");
    const std::string& type = param.type();
    if (type == kOfxParamTypeBoolean) {
        if (text == "true" || text == "1") return 1;
        if (text == "false" || text == "0") return 0;
        throw std::invalid_argument(param.name + " takes true or false, not '" + text + "'");
    }
    if (type == kOfxParamTypeChoice) return chooseByIndex(param, text);
    // Tested ahead of the plain text case below, which returns any text unchecked.
    if (type == kOfxParamTypeStrChoice) {
        const std::vector<std::string> options = param.properties.strings(kOfxParamPropChoiceEnum);
        if (std::ranges::count(options, text) == 0) noSuchOption(param, text, options);
        return text;
    }
    if (kind->holds == Holds::Text) return text;

    const Value typedValue = parseNumbers(param, *kind, text);
    const Value kept = clampToRange(param, typedValue);
    // A difference shows that the range changed the value. With a range of 0 to 1, "gain=1.5"
    // warns with both bounds and returns 1. The bounds are read only here, when there is something
    // to report.
    if (kept != typedValue) {
        const auto bound = [&](const char* name) { return typed(valueFromElements(param.properties.at(name).values)); };
        warn(param.name + "=" + text + " lies outside its range, " + bound(kOfxParamPropMin) + " to " +
             bound(kOfxParamPropMax) + "; it is set to " + typed(kept));
    }
    return kept;
}

}  // namespace vl::host::cli

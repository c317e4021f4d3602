// The rows of the catalogue. Hosts store values under the identifiers, and look files use them as keys: an identifier
// or option identifier that has shipped must never change.
#pragma once

#include <optional>
#include <span>
#include <variant>

namespace vl::catalogue {

struct Group {
    std::optional<bool> open{};  ///< Unset leaves it to the host.
    bool onPage = false;         ///< Parameters are always children of the page; groups only if they say so.
};
struct Double {
    double defaultValue, minimum, maximum, increment;
};
struct Integer {
    int defaultValue, minimum, maximum;
};
struct Boolean {
    bool defaultValue;
};
struct Option {
    const char* identifier;
    const char* label;
};
struct Choice {
    const char* defaultOption;
    std::span<const Option> options;
};
struct Button {};

struct Definition {
    const char* identifier;
    const char* parent;  ///< A group defined by an earlier row, or kTopLevel.
    const char* label;
    std::variant<Group, Double, Integer, Boolean, Choice, Button> kind;
    const char* hint;
    bool hidden = false;
};

inline constexpr const char* kTopLevel = nullptr;
inline constexpr bool kOpen = true;
inline constexpr bool kClosed = false;
inline constexpr bool kOnPage = true;
inline constexpr bool kHidden = true;

/// The rows of one stretch of the panel, top to bottom.
using Definitions = std::span<const Definition>;

Definitions inputDefinitions();
Definitions lookCheckerDefinitions();
Definitions filmLookDefinitions();
Definitions shotCorrectionDefinitions();
Definitions filmTraitsDefinitions();
Definitions outputDefinitions();

}  // namespace vl::catalogue

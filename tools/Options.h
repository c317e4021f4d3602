// The common ground of the str_to_ converters, which turn a choice's option identifier into its enumerator.
#pragma once

#include <initializer_list>
#include <string>

#include "ofxsCore.h"

namespace vl {

template <class Enum>
struct Enumerator {
    Enum value;
    const char* name;
};

// clang-format off
#define NAMED(enumerator) {enumerator, #enumerator}
// clang-format on

/// Compares whole names, case-sensitively; an identifier that is none of them throws kOfxStatErrValue.
template <class Enum>
Enum findEnumerator(const std::string& identifier, std::initializer_list<Enumerator<Enum>> enumerators) {
    for (const Enumerator<Enum>& enumerator : enumerators) {
        if (identifier == enumerator.name) return enumerator.value;
    }
    throw OFX::Exception::Suite(kOfxStatErrValue, "unknown option identifier '" + identifier + "'");
}

}  // namespace vl

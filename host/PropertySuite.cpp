/*
 * Implements the OpenFX property suite, the C functions through which a plug-in reads and writes
 * the host's property sets. The templates are instantiated once per C type, and withProperty turns
 * the handle and name into a Property before the actual work. The N variants repeat the
 * single-element calls, so both follow the same rules on index and type. Failures come back as
 * status codes.
 */
#include <type_traits>

#include "host/Properties.h"
#include "host/Suites.h"

namespace vl::host {
namespace {

/// The alternative of Value that holds what the C API passes as T.
template <class T>
using Held = std::conditional_t<std::is_convertible_v<T, const char*>, std::string, T>;

// A dead handle gives kOfxStatErrBadHandle; a null or unknown name gives kOfxStatErrUnknown.
template <class Operation>
OfxStatus withProperty(OfxPropertySetHandle handle, const char* name, Operation operation) {
    Properties* properties = Properties::from(handle);
    if (!properties) return kOfxStatErrBadHandle;
    Property* property = name ? properties->find(name) : nullptr;
    return property ? operation(*property) : kOfxStatErrUnknown;
}

template <class T>
OfxStatus set(OfxPropertySetHandle handle, const char* name, int index, T value) {
    return withProperty(handle, name, [&](Property& property) -> OfxStatus {
        const int count = static_cast<int>(property.values.size());
        // A list also accepts the index just past its end, which appends: with two elements it
        // takes 0 to 2, a fixed property 0 to 1.
        if (index < 0 || index >= count + (property.isList ? 1 : 0)) return kOfxStatErrBadIndex;
        // A list may be empty, so its type comes from listElement; a fixed property is checked
        // against the element being replaced.
        const Value& like = property.isList ? property.listElement : property.values[index];
        const bool fits = std::holds_alternative<Held<T>>(like);
        if (!fits) return kOfxStatErrValue;
        // Building a std::string from null is undefined. Testing before the list grows leaves it
        // unchanged on failure.
        if constexpr (std::is_same_v<T, const char*>) {
            if (!value) return kOfxStatErrValue;
        }
        if (index == count) property.values.emplace_back();
        property.values[index] = Held<T>(value);
        property.setByPlugin = true;
        return kOfxStatOK;
    });
}

template <class T>
OfxStatus get(OfxPropertySetHandle handle, const char* name, int index, T* value) {
    return withProperty(handle, name, [&](Property& property) -> OfxStatus {
        if (!value) return kOfxStatErrValue;
        if (index < 0 || index >= static_cast<int>(property.values.size())) return kOfxStatErrBadIndex;
        auto* held = std::get_if<Held<T>>(&property.values[index]);
        if (!held) return kOfxStatErrValue;
        // The caller gets a pointer into the stored string, not a copy; it holds only until that
        // element is changed or removed.
        if constexpr (std::is_same_v<T, char*>) {
            *value = held->data();
        } else {
            *value = *held;
        }
        return kOfxStatOK;
    });
}

template <class T>
OfxStatus setN(OfxPropertySetHandle handle, const char* name, int count, const T* values) {
    OfxStatus status = values || count <= 0 ? kOfxStatOK : kOfxStatErrValue;
    // Stops at the first failure, leaving the elements already written. Going upwards from 0 lets
    // an empty list grow one element at a time.
    for (int i = 0; i < count && status == kOfxStatOK; ++i) status = set(handle, name, i, values[i]);
    return status;
}

template <class T>
OfxStatus getN(OfxPropertySetHandle handle, const char* name, int count, T* values) {
    OfxStatus status = kOfxStatOK;
    for (int i = 0; i < count && status == kOfxStatOK; ++i) status = get(handle, name, i, &values[i]);
    return status;
}

OfxStatus reset(OfxPropertySetHandle handle, const char* name) {
    return withProperty(handle, name, [](Property& property) {
        // A list goes back to being empty, since it starts without elements.
        property.values = property.initialValues;
        return kOfxStatOK;
    });
}

OfxStatus getDimension(OfxPropertySetHandle handle, const char* name, int* count) {
    return withProperty(handle, name, [count](Property& property) {
        if (!count) return kOfxStatErrValue;
        *count = static_cast<int>(property.values.size());
        return kOfxStatOK;
    });
}

}  // namespace

// The entries are matched to the struct by position, so each row must keep the order pointer,
// string, double, int. Being static, the table outlives any pointer a plug-in keeps to it.
const OfxPropertySuiteV1& propertySuite() {
    // clang-format off
    static const OfxPropertySuiteV1 suite{
        set<void*>,  set<const char*>,  set<double>,  set<int>,
        setN<void*>, setN<const char*>, setN<double>, setN<int>,
        get<void*>,  get<char*>,        get<double>,  get<int>,
        getN<void*>, getN<char*>,       getN<double>, getN<int>,
        reset, getDimension};
    // clang-format on
    return suite;
}

}  // namespace vl::host

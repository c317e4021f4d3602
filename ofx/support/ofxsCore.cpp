/*
 * Gives the support library typed access to the host's property suite and turns the statuses it
 * returns into exceptions. PropertySet's templates pick a read or write overload by value type;
 * check then decides whether a failure is ignored, reported as a missing host feature or passed to
 * throwSuiteStatusException. The calls go through the shared suites table, which the load action
 * has to fill before a property set is used.
 */
#include "ofxsCore.h"

#include <new>

#include "ofxsSuites.h"

namespace OFX {
namespace {

using Private::suites;

OfxStatus read(OfxPropertySetHandle set, const char* name, int index, int& value) {
    return suites.property->propGetInt(set, name, index, &value);
}
OfxStatus read(OfxPropertySetHandle set, const char* name, int index, double& value) {
    return suites.property->propGetDouble(set, name, index, &value);
}
OfxStatus read(OfxPropertySetHandle set, const char* name, int index, void*& value) {
    return suites.property->propGetPointer(set, name, index, &value);
}
OfxStatus read(OfxPropertySetHandle set, const char* name, int index, std::string& value) {
    char* text = nullptr;
    const OfxStatus status = suites.property->propGetString(set, name, index, &text);
    // Assigning copies the text into the caller's string. A null pointer leaves `value` as it came
    // in, which is empty when get calls.
    if (status == kOfxStatOK && text) value = text;
    return status;
}

OfxStatus write(OfxPropertySetHandle set, const char* name, int index, int value) {
    return suites.property->propSetInt(set, name, index, value);
}
OfxStatus write(OfxPropertySetHandle set, const char* name, int index, double value) {
    return suites.property->propSetDouble(set, name, index, value);
}
OfxStatus write(OfxPropertySetHandle set, const char* name, int index, void* value) {
    return suites.property->propSetPointer(set, name, index, value);
}
OfxStatus write(OfxPropertySetHandle set, const char* name, int index, const std::string& value) {
    return suites.property->propSetString(set, name, index, value.c_str());
}

// Optional swallows every failing status, not only that of an absent property. For a required
// property, unknown and unsupported both become kOfxStatErrMissingHostFeature, while a bad handle,
// for instance, keeps its own status.
void check(OfxStatus status, const char* name, Need need = Need::Required) {
    if (status == kOfxStatOK || need == Need::Optional) return;
    if (status == kOfxStatErrUnknown || status == kOfxStatErrUnsupported) {
        throw Exception::Suite(kOfxStatErrMissingHostFeature, std::string("the host lacks the property ") + name);
    }
    throwSuiteStatusException(status, std::string("the host refused access to the property ") + name);
}

}  // namespace

Exception::Suite::Suite(OfxStatus status, const std::string& detail)
    : std::runtime_error(detail.empty() ? "OpenFX status " + std::to_string(status) : detail), _status(status) {}

void throwSuiteStatusException(OfxStatus status, const std::string& detail) {
    switch (status) {
        case kOfxStatOK:
        case kOfxStatReplyYes:
        case kOfxStatReplyNo:
        case kOfxStatReplyDefault: return;
        // Travels as the standard exception, so that dispatch catches it apart from suite errors
        // and returns kOfxStatErrMemory.
        case kOfxStatErrMemory: throw std::bad_alloc();
        default: throw Exception::Suite(status, detail);
    }
}

template <class T>
T PropertySet::get(const char* name, int index, Need need) const {
    // An ignored failure still returns this value, so it has to start as zero, null or empty.
    T value{};
    check(read(_handle, name, index, value), name, need);
    return value;
}
// The template body is visible in this file alone, so a value type without an instantiation here
// fails to link.
template int PropertySet::get(const char*, int, Need) const;
template double PropertySet::get(const char*, int, Need) const;
template void* PropertySet::get(const char*, int, Need) const;
template std::string PropertySet::get(const char*, int, Need) const;

template <class T>
void PropertySet::set(const char* name, const T& value, int index, Need need) {
    check(write(_handle, name, index, value), name, need);
}
template void PropertySet::set(const char*, const int&, int, Need);
template void PropertySet::set(const char*, const double&, int, Need);
template void PropertySet::set(const char*, void* const&, int, Need);
template void PropertySet::set(const char*, const std::string&, int, Need);

// The current count is the next free index: on an empty property the first value goes to 0, the
// second to 1.
void PropertySet::append(const char* name, const std::string& value) { set(name, value, dimension(name)); }

void PropertySet::reset(const char* name) { check(suites.property->propReset(_handle, name), name); }

int PropertySet::dimension(const char* name) const {
    int count = 0;
    check(suites.property->propGetDimension(_handle, name, &count), name);
    return count;
}

void PropertySet::setRect(const char* name, const OfxRectD& rect) {
    int index = 0;
    // The order matches getRect: x1 at index 0, y1 at 1, x2 at 2, y2 at 3. If a write throws, the
    // edges before it stay written.
    for (double edge : {rect.x1, rect.y1, rect.x2, rect.y2}) set(name, edge, index++);
}

void Descriptor::setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel) {
    _properties.set(kOfxPropLabel, label);
    _properties.setOptional(kOfxPropShortLabel, shortLabel);
    _properties.setOptional(kOfxPropLongLabel, longLabel);
}

}  // namespace OFX

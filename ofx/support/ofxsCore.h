// The ground floor of the support library: status exceptions and typed access to property sets.
#pragma once

#include <stdexcept>
#include <string>

#include "ofxCore.h"

namespace OFX {

namespace Exception {

/// Ends the current action with the status it carries.
class Suite : public std::runtime_error {
public:
    explicit Suite(OfxStatus status, const std::string& detail = {});
    OfxStatus status() const { return _status; }

private:
    OfxStatus _status;
};

}  // namespace Exception

/// Throws for any status but success or a reply: std::bad_alloc for kOfxStatErrMemory, else Exception::Suite.
void throwSuiteStatusException(OfxStatus status, const std::string& detail = {});

/// Whether a plug-in can do without a property. On a host that lacks it, an optional property ignores writes and
/// reads as zero or empty; a required one ends the action with kOfxStatErrMissingHostFeature.
enum class Need { Required, Optional };

/// A view of one of the host's property sets. Values are int, double, std::string or void*.
class PropertySet {
public:
    explicit PropertySet(OfxPropertySetHandle handle = nullptr) : _handle(handle) {}

    OfxPropertySetHandle handle() const { return _handle; }

    template <class T>
    T get(const char* name, int index = 0, Need need = Need::Required) const;
    template <class T>
    T getOptional(const char* name) const {
        return get<T>(name, 0, Need::Optional);
    }

    template <class T>
    void set(const char* name, const T& value, int index = 0, Need need = Need::Required);
    template <class T>
    void setOptional(const char* name, const T& value) {
        set<T>(name, value, 0, Need::Optional);
    }

    void append(const char* name, const std::string& value);
    void reset(const char* name);
    int dimension(const char* name) const;

    OfxPointD getPoint(const char* name) const { return {get<double>(name, 0), get<double>(name, 1)}; }
    template <class Rect>
    Rect getRect(const char* name) const {
        using T = decltype(Rect::x1);
        return {get<T>(name, 0), get<T>(name, 1), get<T>(name, 2), get<T>(name, 3)};
    }
    void setRect(const char* name, const OfxRectD& rect);

private:
    OfxPropertySetHandle _handle;
};

/// Base of everything a plug-in describes to its host.
class Descriptor {
public:
    explicit Descriptor(OfxPropertySetHandle properties) : _properties(properties) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    virtual ~Descriptor() = default;

    void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);

protected:
    PropertySet _properties;
};

}  // namespace OFX

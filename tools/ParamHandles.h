// An instance's handles to its value parameters, by identifier.
#pragma once

#include <string_view>
#include <unordered_map>
#include <variant>

#include "ofxsParam.h"

namespace vl {

enum class ParamKind { Double, Int, Boolean, Choice };

/// The parameters belong to the support library, which keeps them for the life of the instance.
class ParamHandles {
public:
    using Handle = std::variant<OFX::DoubleParam*, OFX::IntParam*, OFX::BooleanParam*, OFX::StrChoiceParam*>;

    /// Throws when the host does not know the identifier, or knows it as another kind. The identifier is not copied.
    void fetch(OFX::ParamSet& params, const char* identifier, ParamKind kind);

    const Handle& at(std::string_view identifier) const { return _handles.at(identifier); }
    template <class Param>
    Param& get(std::string_view identifier) const {
        return *std::get<Param*>(at(identifier));
    }

private:
    std::unordered_map<std::string_view, Handle> _handles;
};

}  // namespace vl

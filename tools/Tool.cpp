#include "tools/Tool.h"

#include <nlohmann/json.hpp>

namespace vl {
namespace {

using nlohmann::json;

void set_bool(OFX::BooleanParam& param, const json& member) { param.setValue(member.get<bool>()); }

void set_int(OFX::IntParam& param, const json& member) { param.setValue(member.get<int>()); }

void set_double(OFX::DoubleParam& param, const json& member) { param.setValue(member.get<double>()); }

// A stored identifier that names no enumerator would fail every later render. The enum is the judge, not the choice's
// option list, which a preset may have narrowed.
void set_str(OFX::StrChoiceParam& param, const json& member, const ParamKey& key) {
    const auto identifier = member.get<std::string>();
    try {
        key.convert(identifier);
    } catch (const OFX::Exception::Suite& error) {
        throw std::invalid_argument(std::string(key.jsonKey()) + ": " + error.what());
    }
    param.setValue(identifier);
}

}  // namespace

json writeSection(const Section& section, const ParamHandles& handles) {
    json document;
    json& members = document[section.key];
    for (const ParamKey& key : section.members) {
        std::visit([&](auto* param) { members[key.jsonKey()] = param->getValue(); }, handles.at(key.identifier));
    }
    return document;
}

void readSection(const Section& section, const ParamHandles& handles, const json& document) {
    if (!document.contains(section.key)) return;
    const json& members = document[section.key];
    for (const ParamKey& key : section.members) {
        if (!key.json.readBack || !members.contains(key.jsonKey())) continue;
        const json& member = members[key.jsonKey()];
        switch (key.kind) {
            case ParamKind::Boolean: set_bool(handles.get<OFX::BooleanParam>(key.identifier), member); break;
            case ParamKind::Int: set_int(handles.get<OFX::IntParam>(key.identifier), member); break;
            case ParamKind::Double: set_double(handles.get<OFX::DoubleParam>(key.identifier), member); break;
            case ParamKind::Choice: set_str(handles.get<OFX::StrChoiceParam>(key.identifier), member, key); break;
        }
    }
}

}  // namespace vl

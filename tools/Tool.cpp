#include "tools/Tool.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

namespace vl {
namespace {

using nlohmann::json;

/// A member that has passed its checks, waiting to be handed to its parameter.
using Apply = std::function<void()>;

/// The library's message, without the identifier that it puts in front.
std::string plainMessage(const json::exception& error) {
    const std::string what = error.what();
    const size_t end = what.find("] ");
    return what.starts_with("[json.exception.") && end != std::string::npos ? what.substr(end + 2) : what;
}

double finiteNumber(const json& member) {
    const auto number = member.get<double>();
    if (!std::isfinite(number)) throw std::domain_error("not a finite number");
    return number;
}

/// A number beyond the range is held at its end, as the panel holds a typed value.
template <class T>
T clampToRange(const OFX::ValueParam<T>& param, double number) {
    T min{}, max{};
    param.getRange(min, max);
    return static_cast<T>(std::clamp(number, static_cast<double>(min), static_cast<double>(max)));
}

// The typed loaders check one member and convert it; what they return sets the parameter.

Apply set_bool(OFX::BooleanParam& param, const json& member) {
    return [&param, value = member.get<bool>()] { param.setValue(value); };
}

// Any number or a boolean; a fraction is cut toward zero. Clamping first keeps every number within an int.
Apply set_int(OFX::IntParam& param, const json& member) {
    const double number = member.is_boolean() ? member.get<bool>() : finiteNumber(member);
    return [&param, value = clampToRange(param, std::trunc(number))] { param.setValue(value); };
}

Apply set_double(OFX::DoubleParam& param, const json& member) {
    return [&param, value = clampToRange(param, finiteNumber(member))] { param.setValue(value); };
}

// A stored identifier that names no enumerator would fail every later render. The enum is the judge, not the choice's
// option list, which a preset may have narrowed.
Apply set_str(OFX::StrChoiceParam& param, const json& member, const ParamKey& key) {
    auto identifier = member.get<std::string>();
    key.convert(identifier);
    return [&param, value = std::move(identifier)] { param.setValue(value); };
}

Apply load(const ParamKey& key, const ParamHandles& handles, const json& member) {
    switch (key.kind) {
        case ParamKind::Boolean: return set_bool(handles.get<OFX::BooleanParam>(key.identifier), member);
        case ParamKind::Int: return set_int(handles.get<OFX::IntParam>(key.identifier), member);
        case ParamKind::Double: return set_double(handles.get<OFX::DoubleParam>(key.identifier), member);
        case ParamKind::Choice: return set_str(handles.get<OFX::StrChoiceParam>(key.identifier), member, key);
    }
    return {};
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

SectionUpdate checkSection(const Section& section, const ParamHandles& handles, const json& document) {
    SectionUpdate update;
    if (!document.contains(section.key)) return update;
    const json& members = document[section.key];

    for (const ParamKey& key : section.members) {
        if (!key.json.readBack || !members.contains(key.jsonKey())) continue;
        const auto refuse = [&](const std::string& reason) {
            throw SectionError(std::string(section.key) + ": " + key.jsonKey() + ": " + reason);
        };
        try {
            update.add(load(key, handles, members[key.jsonKey()]));
        } catch (const json::exception& error) {
            refuse(plainMessage(error));
        } catch (const OFX::Exception::Suite& error) {
            refuse(error.what());
        } catch (const std::domain_error& error) {
            refuse(error.what());
        }
    }
    return update;
}

void readSection(const Section& section, const ParamHandles& handles, const json& document) {
    checkSection(section, handles, document).apply();
}

}  // namespace vl

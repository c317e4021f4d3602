// The host side of a tool is data: a section key and a table of its value parameters. The table's order is the order
// in which handles are fetched and a JSON section is read.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <vector>

#include "kernels/common/param_structs.h"
#include "tools/ParamTable.h"

namespace vl {

/// A tool's settings as they travel through the clipboard and look files: {"key": {"parameter": value, ...}}.
struct Section {
    const char* key;
    std::span<const ParamKey> members;
};

template <class Params>
class Tool : public ParamTable<Params> {
public:
    Tool(const char* sectionKey, std::initializer_list<typename ParamTable<Params>::Row> rows)
        : ParamTable<Params>(rows), _sectionKey(sectionKey) {}

    Section section() const { return {_sectionKey, this->keys()}; }

private:
    const char* _sectionKey;
};

/// The section with the parameters' current values.
nlohmann::json writeSection(const Section& section, const ParamHandles& handles);

/// A section that was refused as a whole. The message names the section, the member and what is wrong with it.
class SectionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The members of a section that have passed their checks, waiting to be set in the table's order.
class SectionUpdate {
public:
    void add(std::function<void()> set) { _settings.push_back(std::move(set)); }
    void apply() const {
        for (const auto& set : _settings) set();
    }

private:
    std::vector<std::function<void()>> _settings;
};

/// Checks the section as readSection does, and sets nothing.
SectionUpdate checkSection(const Section& section, const ParamHandles& handles, const nlohmann::json& document);

/// Sets the parameters whose members are present, in the table's order; a document without the section, and members
/// that name no parameter, change nothing. A number beyond its parameter's range is held at the range's end. A member
/// of the wrong JSON type, a number that is not finite, or an identifier that names no enumerator of its choice
/// throws SectionError before any parameter is set.
void readSection(const Section& section, const ParamHandles& handles, const nlohmann::json& document);

}  // namespace vl

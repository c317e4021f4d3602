// The host side of a tool is data: a section key and a table of its value parameters. The table's order is the order
// in which handles are fetched and a JSON section is read.
#pragma once

#include <nlohmann/json_fwd.hpp>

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

/// Sets the parameters whose members are present; a document without the section changes nothing. A member of the wrong
/// JSON type, or one that names no enumerator of its choice, throws: the members before it stay set, and it and those
/// after it are not.
void readSection(const Section& section, const ParamHandles& handles, const nlohmann::json& document);

}  // namespace vl

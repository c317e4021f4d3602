// A table that ties parameters to the fields of a struct. The type of a field decides the kind of its parameter.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "tools/ParamHandles.h"

namespace vl {

/// How a parameter departs from the rule in a JSON section.
struct JsonForm {
    const char* key = nullptr;  ///< Where it is not the parameter's identifier.
    bool readBack = true;       ///< False for a display switch, which is written but never read.
};

struct ParamKey {
    const char* identifier;
    ParamKind kind;
    JsonForm json{};
    /// For a choice: its converter, which throws for an identifier that names no enumerator.
    std::function<void(const std::string&)> convert{};

    const char* jsonKey() const { return json.key ? json.key : identifier; }
};

template <class Params>
class ParamTable {
    using Fill = std::function<void(Params&, const ParamHandles::Handle&, double time)>;

public:
    template <class Enum>
    using Converter = Enum (*)(const std::string&);

    struct Row {
        Row(const char* identifier, float Params::*field, JsonForm json = {})
            : key{identifier, ParamKind::Double, json}, fill(copyTo<OFX::DoubleParam>(field)) {}
        Row(const char* identifier, int Params::*field)
            : key{identifier, ParamKind::Int}, fill(copyTo<OFX::IntParam>(field)) {}
        Row(const char* identifier, bool Params::*field, JsonForm json = {})
            : key{identifier, ParamKind::Boolean, json}, fill(copyTo<OFX::BooleanParam>(field)) {}

        /// A choice that has no field, and so is not read at render time.
        template <class Enum>
        Row(const char* identifier, Converter<Enum> convert) : key{identifier, ParamKind::Choice, {}, convert} {}

        template <class Enum>
        Row(const char* identifier, Enum Params::*field, Converter<Enum> convert) : Row(identifier, convert) {
            fill = [field, convert](Params& params, const ParamHandles::Handle& handle, double time) {
                params.*field = convert(std::get<OFX::StrChoiceParam*>(handle)->getValueAtTime(time));
            };
        }

        ParamKey key;
        Fill fill;
    };

    ParamTable(std::initializer_list<Row> rows) {
        for (const Row& row : rows) {
            _keys.push_back(row.key);
            _fills.push_back(row.fill);
        }
    }

    std::span<const ParamKey> keys() const { return _keys; }

    /// The parameters' values at that time. Fields that no row names are zero.
    Params readAt(const ParamHandles& handles, double time) const {
        Params params{};
        for (size_t i = 0; i < _keys.size(); ++i) {
            if (_fills[i]) _fills[i](params, handles.at(_keys[i].identifier), time);
        }
        return params;
    }

private:
    template <class Param, class Field>
    static Fill copyTo(Field Params::*field) {
        return [field](Params& params, const ParamHandles::Handle& handle, double time) {
            params.*field = static_cast<Field>(std::get<Param*>(handle)->getValueAtTime(time));
        };
    }

    std::vector<ParamKey> _keys;
    std::vector<Fill> _fills;
};

}  // namespace vl

// Presets move the host defaults of the parameters they control; applying one also moves the values, except those the
// user changed in the same bracket.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "tools/ParamHandles.h"

namespace vl {

/// The identifiers changed in the current change bracket. Only membership counts.
using ChangedParameters = std::unordered_map<std::string, bool>;

/// A cell of a preset table: a number for a slider, an option identifier for a choice.
struct PresetValue {
    PresetValue(double number) : number(number) {}
    PresetValue(int number) : number(number) {}
    PresetValue(const char* option) : option(option) {}

    double number = 0;
    const char* option = nullptr;
};

void setDefaults(const ParamHandles& handles, std::span<const char* const> identifiers,
                 const std::vector<PresetValue>& values);

/// Sets each parameter that is not in `changed` to its host default, in order.
void resetUnchanged(const ParamHandles& handles, std::span<const char* const> identifiers,
                    const ChangedParameters& changed);

template <class Preset>
struct PresetTable {
    std::vector<const char*> columns;  ///< The parameters that the presets control.
    std::map<Preset, std::vector<PresetValue>> rows;

    /// A preset without a row changes nothing.
    void setDefaults(const ParamHandles& handles, Preset preset) const {
        if (const auto row = rows.find(preset); row != rows.end()) vl::setDefaults(handles, columns, row->second);
    }

    void apply(const ParamHandles& handles, Preset preset, const ChangedParameters& changed) const {
        setDefaults(handles, preset);
        resetUnchanged(handles, columns, changed);
    }
};

}  // namespace vl

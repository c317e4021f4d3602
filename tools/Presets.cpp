/*
 * Moves host defaults to a preset's row, then copies defaults into values, so a preset takes
 * effect only when setDefaults runs before resetUnchanged.
 */
#include "tools/Presets.h"

namespace vl {

void setDefaults(const ParamHandles& handles, std::span<const char* const> identifiers,
                 const std::vector<PresetValue>& values) {
    for (size_t i = 0; i < identifiers.size(); ++i) {
        // Values pair with identifiers by position; a row that is too short throws
        // std::out_of_range after the earlier defaults have already moved.
        const PresetValue& value = values.at(i);
        if (value.option) {
            handles.get<OFX::StrChoiceParam>(identifiers[i]).setDefault(value.option);
        } else {
            handles.get<OFX::DoubleParam>(identifiers[i]).setDefault(value.number);
        }
    }
}

void resetUnchanged(const ParamHandles& handles, std::span<const char* const> identifiers,
                    const ChangedParameters& changed) {
    for (const char* identifier : identifiers) {
        if (changed.contains(identifier)) continue;
        std::visit([](auto* param) { param->setValue(param->getDefault()); }, handles.at(identifier));
    }
}

}  // namespace vl

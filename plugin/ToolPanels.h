// The nineteen tools as the panel shows them: the section each belongs to, its switch and its buttons.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/VLEffect.h"

namespace vl {

/// The sections of the panel, each with its own switch.
enum class PanelSection { FilmLook, ShotCorrection, FilmTraits, LookChecker };

struct ToolPanel {
    std::string prefix;  ///< That of each of its identifiers, such as "cu_".
    Section
        jsonSection;  ///< Its key, and its value parameters in the order of the handle table, its switch among them.
    PanelSection section;
    bool spatial;  ///< It works on neighbourhoods of pixels, so the spatial bypass turns it off.
    VLEffect::Json (VLEffect::*write)() const;
    void (VLEffect::*read)(const VLEffect::Json&);

    std::span<const ParamKey> params() const { return jsonSection.members; }
    std::string enableSwitch() const { return prefix + "enable"; }
};

/// In the order of the handle table.
const std::vector<ToolPanel>& toolPanels();

/// The tool whose button this is, such as "cu_reset" for the suffix "reset"; null for any other name.
const ToolPanel* toolOfButton(std::string_view button, std::string_view suffix);

}  // namespace vl

// What the panel shows besides values: which controls are greyed, the defaults that presets move, and the resets.
#include <array>
#include <set>

#include "plugin/ToolPanels.h"

namespace vl {
namespace {

struct SectionSwitches {
    const char* enable;
    const char* bypass;
    bool underBypassAll;  ///< "Bypass All" leaves the charts alone.
};

/// In the order of PanelSection.
constexpr SectionSwitches kSectionSwitches[] = {
    {"film_look_enable", "film_look_bypass", true},
    {"shot_corrections_enable", "shot_corrections_bypass", true},
    {"film_traits_enable", "film_traits_bypass", true},
    {"charts_enable", "charts_bypass", false},
};

/// Greyed with "Bypass All", which bypasses them too.
constexpr const char* kBypassesUnderAll[] = {"film_look_bypass", "shot_corrections_bypass", "film_traits_bypass",
                                             "spatial_bypass"};

/// Reset by the bypass reset button; the spatial bypass is a choice of what a LUT can hold, and stays.
constexpr const char* kBypassesReset[] = {"all_bypass", "shot_corrections_bypass", "film_look_bypass",
                                          "film_traits_bypass", "charts_bypass"};

/// Switches of what tools draw into the picture, which needs the spatial tools even where the tool itself does not.
const std::set<std::string_view> kDrawingSwitches{"cu_draw_charts", "fd_draw_density_chart", "fd_draw_smoothness_chart",
                                                  "oc_hide_legends"};

}  // namespace

bool VLEffect::isOn(std::string_view name) const { return _params.get<OFX::BooleanParam>(name).getValue(); }

std::string VLEffect::choice(std::string_view name) const { return _params.get<OFX::StrChoiceParam>(name).getValue(); }

void VLEffect::setEnabledness() {
    const auto setEnabled = [&](std::string_view name, bool enabled) {
        std::visit([&](auto* param) { param->setEnabled(enabled); }, _params.at(name));
    };
    // Without an RGBA source no tool can do anything, but the switches keep the state they will have when one comes.
    const bool rgba = _sourceClip->getPixelComponents() == OFX::ePixelComponentRGBA;
    const bool allBypassed = rgba && isOn("all_bypass");
    const bool spatialOn = !isOn("spatial_bypass") && !allBypassed;

    for (const char* bypass : kBypassesUnderAll) setEnabled(bypass, !allBypassed);
    std::array<bool, std::size(kSectionSwitches)> sectionActive{};
    for (size_t i = 0; i < sectionActive.size(); ++i) {
        const SectionSwitches& section = kSectionSwitches[i];
        const bool blocked = rgba && (isOn(section.bypass) || (section.underBypassAll && isOn("all_bypass")));
        setEnabled(section.enable, !blocked);
        sectionActive[i] = isOn(section.enable) && rgba && !blocked;
    }

    for (const ToolPanel& tool : toolPanels()) {
        const bool mayRun = sectionActive[static_cast<size_t>(tool.section)] && (spatialOn || !tool.spatial);
        const std::string enableSwitch = tool.enableSwitch();
        const bool on = mayRun && isOn(enableSwitch);
        for (const ParamKey& key : tool.params()) {
            const std::string_view name = key.identifier;
            // Film mode's switch is left as the host shows it.
            if (name == enableSwitch) {
                if (name != "fm_enable") setEnabled(name, mayRun);
                continue;
            }
            bool enabled = on && (spatialOn || !kDrawingSwitches.contains(name));
            // Only the two-strip mode has a blend.
            if (name == "fm_blend") {
                enabled = enabled && str_to_film_mode_preset(choice("fm_preset")) == FM_PRESET_TWO_STRIP;
            }
            setEnabled(name, enabled);
        }
    }
    setEnabled("adv_aspect_ratio_override", rgba && !isOn("adv_use_timeline_aspect_ratio"));
}

void VLEffect::updateDefaults() {
    // Film mode is not here: its blend's default moves only when its preset is applied.
    setSkinPresetDefaults(str_to_skin_preset(choice("st_preset")));
    setSkyPresetDefaults(str_to_sky_preset(choice("sk_preset")));
    setFoliagePresetDefaults(str_to_foliage_preset(choice("fo_preset")));
    setCurvesPresetDefaults(str_to_curves_preset(choice("cu_preset")));
    setFilmSatPresetDefaults(str_to_film_sat_preset(choice("fs_preset")));
    setDiffusionPresetDefaults(str_to_diffusion_preset(choice("df_preset")),
                               str_to_diffusion_strength(choice("df_strength")));
    setLensEffectsPresetDefaults(str_to_lens_effects_preset(choice("le_preset")));
}

void VLEffect::resetParams(const std::string& button, bool includeEnable) {
    const auto reset = [&](std::string_view name) {
        std::visit([](auto* param) { param->setValue(param->getDefault()); }, _params.at(name));
    };
    if (button == "bypass_reset") {
        for (const char* bypass : kBypassesReset) reset(bypass);
        return;
    }
    const ToolPanel* tool = toolOfButton(button, "reset");
    if (!tool) return;
    const std::string enableSwitch = tool->enableSwitch();
    if (includeEnable) reset(enableSwitch);
    for (const ParamKey& key : tool->params()) {
        if (key.identifier != enableSwitch) reset(key.identifier);
    }
}

}  // namespace vl

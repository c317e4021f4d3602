// The host's change brackets: what changed in each, the switches and buttons, and the rules that run as one closes.
#include <algorithm>
#include <array>

#include "looks/Desktop.h"
#include "looks/LooksFolder.h"
#include "plugin/FrameSettings.h"
#include "plugin/ToolPanels.h"

namespace vl {
namespace {

constexpr const char* kNoLook = "PR_PRESET_NONE";

/// Every switch that changes what other controls can do.
bool isSwitch(std::string_view name) {
    const auto sections = kSwitchParams.keys();
    const auto& tools = toolPanels();
    return name == "adv_use_timeline_aspect_ratio" ||
           std::ranges::any_of(sections, [&](const ParamKey& key) { return name == key.identifier; }) ||
           std::ranges::any_of(tools, [&](const ToolPanel& tool) { return name == tool.enableSwitch(); });
}

/// The lattice size of a LUT button, or 0.
int lutSize(std::string_view button) {
    constexpr std::pair<std::string_view, int> kButtons[] = {
        {"lut_33_button", 33}, {"lut_65_button", 65}, {"lut_129_button", 129}};
    const auto found = std::ranges::find(kButtons, button, &std::pair<std::string_view, int>::first);
    return found == std::end(kButtons) ? 0 : found->second;
}

}  // namespace

void VLEffect::beginEdit() {}

void VLEffect::beginChanged(OFX::InstanceChangeReason) { ++change_level; }

void VLEffect::changedParam(const OFX::InstanceChangedArgs& args, const std::string& name) {
    parameters_changed.emplace(name, true);
    if (name.ends_with("_preset") || name == "df_strength") preset_param_changed = true;

    if (isSwitch(name)) {
        setEnabledness();
    } else if (name == "pr_next_preset_button") {
        // Only the look choice moves here; the look loads as the host reports that move.
        preset_nav_requested = true;
        loadNextPreset();
    } else if (name == "pr_previous_preset_button") {
        preset_nav_requested = true;
        loadPreviousPreset();
    } else if (name == "pr_load_file_button") {
        loadLookFromChooser();
    } else if (name == "pr_save_button") {
        saveLookFromChooser();
    } else if (name == "pr_refresh_presets_button" || name == "pr_available_presets_folder") {
        refreshPresets();
    } else if (toolOfButton(name, "reset") || name == "bypass_reset") {
        resetParams(name, false);
    } else if (const ToolPanel* tool = toolOfButton(name, "copy")) {
        setClipboardText((this->*tool->write)().dump(4));
    } else if (const ToolPanel* tool = toolOfButton(name, "paste")) {
        const Json clipboard = getClipboardJson();
        try {
            if (!clipboard.is_null()) (this->*tool->read)(clipboard);
        } catch (const SectionError& refused) {
            ShowDialog(std::string("Nothing was pasted: ") + refused.what());
            throw;
        }
    } else if (const int size = lutSize(name)) {
        exportLut(args.time, size);
    }
}

void VLEffect::changedClip(const OFX::InstanceChangedArgs&, const std::string& name) {
    if (name != kOfxImageEffectSimpleSourceClipName) return;
    setEnabledness();
    updateDefaults();
}

void VLEffect::endChanged(OFX::InstanceChangeReason reason) {
    try {
        resetLookOnPackChoice(reason);
        loadChosenLook(reason);
        applyChangedPresets(reason);
    } catch (...) {
        // Left open, the bracket would keep its level and its changes, and no later one would load a look or apply
        // a preset as it should.
        parameters_changed.clear();
        preset_param_changed = false;
        preset_nav_requested = false;
        closeBracket();
        throw;
    }
    closeBracket();
}

void VLEffect::resetLookOnPackChoice(OFX::InstanceChangeReason reason) {
    if (reason != OFX::eChangeUserEdit || change_level != 1 || parameters_changed.size() != 1 ||
        !parameters_changed.contains("pr_available_presets_folder")) {
        return;
    }
    auto& look = _params.get<OFX::StrChoiceParam>("pr_available_presets");
    if (look.getValue() != kNoLook) look.setValue(kNoLook);
}

void VLEffect::loadChosenLook(OFX::InstanceChangeReason reason) {
    if (!parameters_changed.contains("pr_available_presets")) return;
    const bool pickedByUser = parameters_changed.size() == 1 && change_level == 1 && reason == OFX::eChangeUserEdit;
    // The previous and next buttons move the choice inside their own bracket.
    const bool reachedByButton = reason == OFX::eChangePluginEdit && change_level == 2 && preset_nav_requested;
    if (!pickedByUser && !reachedByButton) return;

    const std::string look = choice("pr_available_presets");
    if (look != kNoLook && look.ends_with(kLookExtension) && !loadListedLook(look)) {
        ShowDialog("Failed to load profile: " + look);
    }
    // The look's own values stand: no preset it set is applied over them.
    parameters_changed.clear();
    preset_param_changed = false;
}

void VLEffect::applyChangedPresets(OFX::InstanceChangeReason reason) {
    if (!preset_param_changed || (reason != OFX::eChangeUserEdit && parameters_changed.size() != 1)) return;
    const auto changed = [&](const char* name) { return parameters_changed.contains(name); };
    if (changed("cu_preset")) applyCurvesPreset(str_to_curves_preset(choice("cu_preset")));
    if (changed("st_preset")) applySkinPreset(str_to_skin_preset(choice("st_preset")));
    if (changed("sk_preset")) applySkyPreset(str_to_sky_preset(choice("sk_preset")));
    if (changed("fo_preset")) applyFoliagePreset(str_to_foliage_preset(choice("fo_preset")));
    if (changed("fs_preset")) applyFilmSatPreset(str_to_film_sat_preset(choice("fs_preset")));
    if (changed("df_preset") || changed("df_strength")) {
        applyDiffusionPreset(str_to_diffusion_preset(choice("df_preset")),
                             str_to_diffusion_strength(choice("df_strength")));
    }
    if (changed("le_preset")) applyLensEffectsPreset(str_to_lens_effects_preset(choice("le_preset")));
    if (changed("fm_preset")) {
        applyFilmModePreset(str_to_film_mode_preset(choice("fm_preset")));
        setEnabledness();
    }
    // The grain and halation presets are film gauges, which move no slider.
    parameters_changed.clear();
    preset_param_changed = false;
}

void VLEffect::closeBracket() {
    if (--change_level > 0) return;
    parameters_changed.clear();
    preset_param_changed = false;
    preset_nav_requested = false;
}

void VLEffect::exportLut(double time, int size) {
    render_lut(time, OpenFileDialog({".cube"}, FileDialogMode::Save, "", "my_look.cube", "Save to .cube"), size);
}

}  // namespace vl

// The instance's part in the looks library: the look lists, the previous and next buttons, and look files.
#include <filesystem>

#include "looks/Desktop.h"
#include "looks/LookFile.h"
#include "looks/LooksFolder.h"
#include "platform/Log.h"
#include "plugin/ToolPanels.h"

namespace vl {
namespace {

constexpr const char* kNoPack = "PR_PRESET_FOLDER_NONE";
constexpr const char* kNoLook = "PR_PRESET_NONE";

/// What a look file holds besides the tools, as saving writes them.
constexpr const char* kSavedSwitches[] = {"shot_corrections_enable", "film_look_enable",  "film_traits_enable",
                                          "charts_enable",           "all_bypass",        "shot_corrections_bypass",
                                          "film_look_bypass",        "film_traits_bypass"};

/// What loading takes: a look never changes the charts, but may turn the spatial tools off.
constexpr const char* kLoadedSwitches[] = {"film_look_enable",   "film_traits_enable",      "shot_corrections_enable",
                                           "all_bypass",         "shot_corrections_bypass", "film_look_bypass",
                                           "film_traits_bypass", "spatial_bypass"};

/// The position of the choice's value among its options, or -1.
int positionOf(const OFX::StrChoiceParam& choice) {
    const std::string value = choice.getValue();
    for (int i = 0; i < choice.getNOptions(); ++i) {
        if (choice.getOption(i) == value) return i;
    }
    return -1;
}

bool isPack(const std::string& option) {
    return option.ends_with('/') && isPlainName(std::string_view(option).substr(0, option.size() - 1));
}

/// The pack whose looks the look list shows, with its final slash: the chosen one while the pack list offers it, and
/// otherwise none, which is the looks folder itself. The listing and the loading of looks both go by it, so that a
/// pack whose folder has gone shows the looks that loading finds.
std::string shownPack(const OFX::StrChoiceParam& packs) {
    const int position = positionOf(packs);
    return position > 0 && isPack(packs.getValue()) ? packs.getValue() : "";
}

}  // namespace

void VLEffect::refreshPresets() {
    const std::string root = GetPresetsPath();
    auto& packs = _params.get<OFX::StrChoiceParam>("pr_available_presets_folder");
    packs.resetOptions();
    packs.appendOption(kNoPack, "No Pack Selected");
    for (const std::string& name : listPacks(root)) packs.appendOption(name + "/", name);

    auto& looks = _params.get<OFX::StrChoiceParam>("pr_available_presets");
    looks.resetOptions();
    looks.appendOption(kNoLook, "None Selected");
    for (const std::string& name : listLooks(root + shownPack(packs))) {
        looks.appendOption(name, name.substr(0, name.size() - kLookExtension.size()));
    }
}

void VLEffect::loadNextPreset() { walkLooks(true); }

void VLEffect::loadPreviousPreset() { walkLooks(false); }

void VLEffect::walkLooks(bool forward) {
    auto& packs = _params.get<OFX::StrChoiceParam>("pr_available_presets_folder");
    auto& looks = _params.get<OFX::StrChoiceParam>("pr_available_presets");
    const int packCount = packs.getNOptions();
    if (looks.getNOptions() <= 1 && packCount <= 1) return;
    const int look = positionOf(looks);
    if (look < 0) {
        OFX::throwSuiteStatusException(kOfxStatErrBadIndex, "the look '" + looks.getValue() + "' is not in the list");
    }
    // A pack that the list no longer offers is shown as the looks folder itself, and walked from there.
    const int pack = std::max(positionOf(packs), 0);

    // On within the folder shown, where "None Selected" comes before the first look going forward but not going back.
    if (forward ? look + 1 < looks.getNOptions() : look >= 2) {
        looks.setValue(looks.getOption(forward ? look + 1 : look - 1));
        return;
    }
    // Else into the next or previous pack, round from the last pack to the looks folder itself and back, and to its
    // first or last look.
    packs.setValue(packs.getOption((forward ? pack + 1 : pack + packCount - 1) % packCount));
    refreshPresets();
    const int count = looks.getNOptions();
    looks.setValue(count < 2 ? kNoLook : looks.getOption(forward ? 1 : count - 1));
}

bool VLEffect::loadListedLook(const std::string& look) {
    if (!isPlainName(look)) {
        log("Refused to load the look '%s': not a name in the looks folder\n", look.c_str());
        return false;
    }
    const std::string pack = shownPack(_params.get<OFX::StrChoiceParam>("pr_available_presets_folder"));
    return loadProfileSayingWhyNot(GetPresetsPath() + pack + look, look);
}

bool VLEffect::loadProfileSayingWhyNot(const std::string& path, const std::string& shownName) {
    try {
        return loadProfile(path);
    } catch (const SectionError& refused) {
        ShowDialog("Failed to load profile: " + shownName + ": " + refused.what());
        throw;
    }
}

bool VLEffect::saveProfile(const std::string& path) {
    Json params;
    for (const char* name : kSavedSwitches) params[name] = isOn(name);
    params["colorSpace"] = {{"cs_primaries", choice("cs_primaries")},
                            {"cs_transfer_function", choice("cs_transfer_function")}};
    for (const ToolPanel& tool : toolPanels()) params.update((this->*tool.write)());
    std::string text;
    try {
        text = lookFileText(params);
    } catch (const Json::exception& error) {
        log("Cannot save the look %s: %s\n", path.c_str(), error.what());
        return false;
    }
    return writeWholeFile(path, text);
}

bool VLEffect::loadProfile(const std::string& path) {
    const std::optional<Json> params = readLookParams(path);
    if (!params) return false;

    // Every part of the look is checked before anything is set, so that a look that is refused changes nothing.
    SectionUpdate switches;
    for (const char* name : kLoadedSwitches) {
        if (!params->contains(name)) continue;
        const Json& member = (*params)[name];
        if (!member.is_boolean()) {
            throw SectionError(std::string(name) + ": type must be boolean, but is " + member.type_name());
        }
        switches.add([this, name, on = member.get<bool>()] { _params.get<OFX::BooleanParam>(name).setValue(on); });
    }
    std::vector<std::pair<const ToolPanel*, SectionUpdate>> tools;
    for (const ToolPanel& tool : toolPanels()) {
        if (tool.section != PanelSection::LookChecker) {
            tools.emplace_back(&tool, checkSection(tool.jsonSection, _params, *params));
        }
    }

    switches.apply();
    for (const auto& [tool, update] : tools) {
        resetParams(tool->prefix + "reset", true);
        update.apply();
    }
    setEnabledness();
    updateDefaults();
    return true;
}

void VLEffect::saveLookFromChooser() {
    std::string path = OpenFileDialog({".vlprofile"}, FileDialogMode::Save, GetPresetsPath(), "my_profile.vlprofile",
                                      "Save to .vlprofile");
    if (path.empty()) return;
    if (!path.ends_with(kLookExtension)) {
        path += kLookExtension;
        // The chooser asked before replacing the name that was typed, not this one.
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            ShowDialog("Failed to save profile: " + path + " already exists. Choose it by that name to replace it.");
            return;
        }
    }
    if (!saveProfile(path)) {
        ShowDialog("Failed to save profile: " + path);
        return;
    }
    refreshPresets();
    ShowDialog("Profile saved successfully! " + path);
}

void VLEffect::loadLookFromChooser() {
    // A cancelled chooser gives an empty path, which loads nothing. Only a look that is refused is reported.
    const std::string path = OpenFileDialog({".vlprofile"}, FileDialogMode::Open, GetPresetsPath(),
                                            "my_profile.vlprofile", "Load .vlprofile");
    loadProfileSayingWhyNot(path, path);
}

}  // namespace vl

// A linked plug-in whose looks folder, in a home of the test's own, starts empty.
#pragma once

#include <fstream>

#include "tests/plugin/ToolList.h"

namespace vl::test {

using Values = std::map<std::string, host::Value>;

class Looks : public LinkedPlugin {
protected:
    const std::filesystem::path folder = home / "Documents" / "Vireloom Profiles";

    /// A look file that sets the exposure, so that a test can tell which look was loaded.
    void addLook(const std::filesystem::path& file, double exposure) {
        addFile(file, nlohmann::json{{"params", {{"global_adjustments", {{"ga_global_exp", exposure}}}}}}.dump());
    }
    void addFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories((folder / file).parent_path());
        std::ofstream(folder / file, std::ios::binary) << text;
    }

    std::vector<std::string> labels(const std::string& choice) {
        return instance.param(choice).properties.strings(kOfxParamPropChoiceOption);
    }

    /// Every value of the panel.
    Values values() { return valuesOf(instance); }
    static Values valuesOf(host::Instance& panel) {
        Values all;
        for (const host::Param& param : panel.effect().params) {
            if (param.value) all[param.name] = *param.value;
        }
        return all;
    }

    /// Choosing a pack, then a look in it, as a user does.
    void choose(const std::string& pack, const std::string& look) {
        instance.set("pr_available_presets_folder", pack).require("choosing a pack");
        instance.set("pr_available_presets", look).require("choosing a look");
    }

    /// Loads the look as its button does, in a change bracket of its own.
    host::Outcome load(const std::string& file) {
        desktop.chosenFile = (folder / file).string();
        return instance.press("pr_load_file_button");
    }

    /// Picks the look in the list, which shows a load that fails.
    host::Outcome pick(const std::string& file) {
        instance.press("pr_refresh_presets_button").require("refreshing");
        instance.set("pr_available_presets", "PR_PRESET_NONE").require("picking none");
        return instance.set("pr_available_presets", file);
    }

    host::Value exposure() { return instance.value("ga_global_exp"); }
};

}  // namespace vl::test

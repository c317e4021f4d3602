// The looks library through the panel: the look lists, the previous and next buttons, and saving and loading looks.
#include "looks/LooksFolder.h"
#include "tests/plugin/LooksFixture.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

TEST_F(Looks, ThePacksAndTheLooksOfTheChosenPackAreListedInByteOrder) {
    // Two names must stay out of the list: "x.VLPROFILE", since the extension is compared with its
    // case, and ".vlprofile", which has nothing before the extension. The folder "x.vlprofile" is
    // a pack despite its name.
    for (const char* file : {"b.vlprofile", "A.vlprofile", "Look 2.vlprofile", "x.VLPROFILE", ".vlprofile",
                             "x.vlprofile/inside.vlprofile", "Film/Kodak.vlprofile", ".hidden/a.vlprofile"}) {
        addLook(file, 1);
    }
    instance.press("pr_refresh_presets_button").require("refreshing");
    // A pack's identifier ends in a slash and its label does not. In byte order '.' (0x2E) comes
    // before capitals and capitals before small letters, so ".hidden/" leads and "x.vlprofile/"
    // ends the list.
    EXPECT_THAT(instance.options("pr_available_presets_folder"),
                ElementsAre("PR_PRESET_FOLDER_NONE", ".hidden/", "Film/", "x.vlprofile/"));
    EXPECT_THAT(labels("pr_available_presets_folder"),
                ElementsAre("No Pack Selected", ".hidden", "Film", "x.vlprofile"));
    // 'A' is 0x41, 'L' 0x4C and 'b' 0x62, so "b" comes last, where an order that ignores case
    // would put it second.
    EXPECT_THAT(instance.options("pr_available_presets"),
                ElementsAre("PR_PRESET_NONE", "A.vlprofile", "Look 2.vlprofile", "b.vlprofile"));
    EXPECT_THAT(labels("pr_available_presets"), ElementsAre("None Selected", "A", "Look 2", "b"));

    instance.set("pr_available_presets_folder", "Film/");
    EXPECT_THAT(instance.options("pr_available_presets"), ElementsAre("PR_PRESET_NONE", "Kodak.vlprofile"));

    // A look added later shows once the lists are refreshed, and a refresh moves no value.
    addLook("Film/Fuji.vlprofile", 1);
    // Chosen before the refresh, so that the new list, in which "Fuji" takes its former position,
    // would show a value kept by index and not by name.
    instance.set("pr_available_presets", "Kodak.vlprofile");
    instance.press("pr_refresh_presets_button");
    EXPECT_THAT(instance.options("pr_available_presets"),
                ElementsAre("PR_PRESET_NONE", "Fuji.vlprofile", "Kodak.vlprofile"));
    EXPECT_EQ(instance.value("pr_available_presets"), Value("Kodak.vlprofile"));
    EXPECT_EQ(instance.value("pr_available_presets_folder"), Value("Film/"));
}

TEST_F(Looks, AnEmptyFolderOffersNothingToWalk) {
    EXPECT_THAT(instance.options("pr_available_presets_folder"), ElementsAre("PR_PRESET_FOLDER_NONE"));
    EXPECT_THAT(instance.options("pr_available_presets"), ElementsAre("PR_PRESET_NONE"));
    // Clears the trace of the set-up, so that the edits counted below come from the two presses
    // alone.
    instance.takeTrace();
    instance.press("pr_next_preset_button").require("next");
    instance.press("pr_previous_preset_button").require("previous");
    EXPECT_THAT(takePluginEdits(), IsEmpty());
}

// The walk is a ring: the looks folder, then the packs in list order, then the looks folder again.
// A pack without looks is a stop of its own, with none selected and nothing loaded, while a folder
// that has looks is entered at its first look, or at its last when going back.
TEST_F(Looks, TheButtonsWalkThroughEveryPackAndLoadEachLook) {
    // The looks folder holds two looks; pack A two, pack B none and pack C one.
    const std::pair<const char*, double> files[] = {
        {"r1.vlprofile", 1}, {"r2.vlprofile", 2}, {"A/a1.vlprofile", 3}, {"A/a2.vlprofile", 4}, {"C/c1.vlprofile", 5}};
    for (const auto& [file, exposure] : files) addLook(file, exposure);
    fs::create_directory(folder / "B");
    instance.press("pr_refresh_presets_button");

    constexpr const char* kNone = "PR_PRESET_NONE";
    constexpr const char* kRoot = "PR_PRESET_FOLDER_NONE";
    const struct {
        const char *pack, *look, *button, *nextPack, *nextLook;
        double exposure;  ///< Of the look reached; 0 where none is loaded.
    } walks[] = {
        {kRoot, kNone, "next", kRoot, "r1.vlprofile", 1},
        {kRoot, "r1.vlprofile", "next", kRoot, "r2.vlprofile", 2},
        {kRoot, "r2.vlprofile", "next", "A/", "a1.vlprofile", 3},
        {"A/", "a2.vlprofile", "next", "B/", kNone, 0},
        {"B/", kNone, "next", "C/", "c1.vlprofile", 5},
        {"C/", "c1.vlprofile", "next", kRoot, "r1.vlprofile", 1},
        {kRoot, kNone, "previous", "C/", "c1.vlprofile", 5},
        {kRoot, "r1.vlprofile", "previous", "C/", "c1.vlprofile", 5},
        {kRoot, "r2.vlprofile", "previous", kRoot, "r1.vlprofile", 1},
        {"A/", "a1.vlprofile", "previous", kRoot, "r2.vlprofile", 2},
        {"C/", "c1.vlprofile", "previous", "B/", kNone, 0},
        {"B/", kNone, "previous", "A/", "a2.vlprofile", 4},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(std::string(walk.pack) + walk.look + " " + walk.button);
        // Choosing the starting look loads it too, so the exposure now holds that look's number.
        choose(walk.pack, walk.look);
        // Wipes that number, so the exposure read below can only come from the walk. From "a2",
        // whose exposure is 4, the step to the empty pack B must leave 0.
        instance.set("ga_global_exp", 0.0);
        instance.press(std::string("pr_") + walk.button + "_preset_button").require("walking");
        EXPECT_EQ(instance.value("pr_available_presets_folder"), Value(walk.nextPack));
        EXPECT_EQ(instance.value("pr_available_presets"), Value(walk.nextLook));
        EXPECT_EQ(exposure(), Value(walk.exposure));
    }
    EXPECT_THAT(desktop.messages, IsEmpty());
}

// With no pack to go on to, the ring has one folder: next from "r2" gives "r1" and previous from
// "r1" gives "r2", without a stop at none.
TEST_F(Looks, WithoutPacksTheButtonsGoRoundTheLooksFolder) {
    addLook("r1.vlprofile", 1);
    addLook("r2.vlprofile", 2);
    instance.press("pr_refresh_presets_button");
    choose("PR_PRESET_FOLDER_NONE", "r2.vlprofile");
    instance.press("pr_next_preset_button");
    EXPECT_EQ(instance.value("pr_available_presets"), Value("r1.vlprofile"));
    instance.press("pr_previous_preset_button");
    EXPECT_EQ(instance.value("pr_available_presets"), Value("r2.vlprofile"));
    EXPECT_EQ(exposure(), Value(2.0));
}

TEST_F(Looks, APackWhoseFolderHasGoneShowsListsAndLoadsTheLooksFolder) {
    addLook("Root.vlprofile", 1);
    // Same file name as in the looks folder but another exposure, so the value loaded tells which
    // of the two folders was read.
    addLook("Gone/Root.vlprofile", 2);
    addLook("Kept/k1.vlprofile", 3);
    instance.press("pr_refresh_presets_button");
    choose("Gone/", "Root.vlprofile");
    EXPECT_EQ(exposure(), Value(2.0));

    fs::remove_all(folder / "Gone");
    instance.press("pr_refresh_presets_button");
    // The stored pack name is kept although its folder is gone; only the list and the loads fall
    // back to the looks folder.
    EXPECT_EQ(instance.value("pr_available_presets_folder"), Value("Gone/"));
    EXPECT_THAT(instance.options("pr_available_presets"), ElementsAre("PR_PRESET_NONE", "Root.vlprofile"));
    // The value is still "Root.vlprofile" from the lost pack, so going through none makes the next
    // choice a change of value.
    instance.set("pr_available_presets", "PR_PRESET_NONE");
    instance.set("pr_available_presets", "Root.vlprofile");
    EXPECT_EQ(exposure(), Value(1.0)) << "the look that the list shows";

    // The walk goes on from the looks folder too.
    instance.press("pr_next_preset_button").require("next");
    EXPECT_EQ(instance.value("pr_available_presets_folder"), Value("Kept/"));
    EXPECT_EQ(instance.value("pr_available_presets"), Value("k1.vlprofile"));
    EXPECT_THAT(desktop.messages, IsEmpty());
}

// The stored value "r1" survives the refresh but has no position in the new list. The press must
// then fail and leave the value alone, not start from some other look.
TEST_F(Looks, ALookThatTheListNoLongerHoldsCannotBeWalkedFrom) {
    addLook("r1.vlprofile", 1);
    instance.press("pr_refresh_presets_button");
    choose("PR_PRESET_FOLDER_NONE", "r1.vlprofile");
    fs::remove(folder / "r1.vlprofile");
    addLook("r2.vlprofile", 2);
    instance.press("pr_refresh_presets_button");
    EXPECT_EQ(instance.press("pr_next_preset_button").status, kOfxStatErrBadIndex);
    EXPECT_EQ(instance.value("pr_available_presets"), Value("r1.vlprofile"));
}

TEST_F(Looks, AStoredNameThatLeavesTheLooksFolderIsNotRead) {
    // The first two files exist and hold exposures 1 and 2, so an exposure of 0 below means that
    // the name was turned down, not that there was nothing to read.
    addLook("../outside.vlprofile", 1);
    addLook("Film/inside.vlprofile", 2);
    addLook("inside.vlprofile", 3);
    instance.press("pr_refresh_presets_button");
    // Three ways out of the chosen folder: up, down into a pack, and an absolute path. A look's
    // name must stand for a file directly in the folder shown.
    for (const char* look : {"../outside.vlprofile", "Film/inside.vlprofile", "/etc/x.vlprofile"}) {
        instance.set("pr_available_presets", look);
        EXPECT_EQ(exposure(), Value(0.0)) << look;
    }
    EXPECT_THAT(desktop.messages, ElementsAre("Failed to load profile: ../outside.vlprofile",
                                              "Failed to load profile: Film/inside.vlprofile",
                                              "Failed to load profile: /etc/x.vlprofile"));

    // A pack that the list does not offer is the looks folder itself.
    instance.param("pr_available_presets_folder").value = "../";
    instance.set("pr_available_presets", "inside.vlprofile");
    EXPECT_EQ(exposure(), Value(3.0));
}

TEST_F(Looks, AFolderThatCannotBeMadeLeavesTheListsEmptyAndTheInstanceUsable) {
    // A plain file in the place of the parent folder makes creating the looks folder fail whatever
    // rights the user has.
    fs::remove_all(home / "Documents");
    std::ofstream(home / "Documents") << "a file, not a folder";
    // The fixture's own instance was made while the folder could still be created, so a new one is
    // needed to go through the failure.
    host::Instance fresh(plugin);
    EXPECT_THAT(fresh.options("pr_available_presets_folder"), ElementsAre("PR_PRESET_FOLDER_NONE"));
    EXPECT_THAT(fresh.options("pr_available_presets"), ElementsAre("PR_PRESET_NONE"));
    fresh.press("pr_next_preset_button").require("next");
    fresh.press("pr_refresh_presets_button").require("refreshing");

    const std::string path = GetPresetsPath() + "grade.vlprofile";
    desktop.chosenFile = path;
    // The press itself succeeds; the failed save is reported by the message box alone.
    fresh.press("pr_save_button").require("saving");
    EXPECT_THAT(desktop.messages, ElementsAre("Failed to save profile: " + path));
}

TEST_F(Looks, ASavedLookHoldsEveryToolAndTheSwitchesInItsExactLayout) {
    // `spatial_bypass` and `charts_bypass` are switched on here and yet are missing from the keys
    // below: a save leaves both out, although a load accepts `spatial_bypass`.
    instance.set({{"film_look_enable", 1}, {"spatial_bypass", 1}, {"charts_bypass", 1}, {"ga_global_exp", 1.5}});
    desktop.chosenFile = (folder / "grade").string();
    instance.press("pr_save_button").require("saving");
    const std::string path = (folder / "grade.vlprofile").string();
    EXPECT_THAT(desktop.messages, ElementsAre("Profile saved successfully! " + path));
    EXPECT_THAT(instance.options("pr_available_presets"), ElementsAre("PR_PRESET_NONE", "grade.vlprofile"));

    const std::string text = readText(path);
    const json look = json::parse(text);
    // nlohmann's json keeps object keys sorted, so writing the parsed look again gives one fixed
    // text, and the comparison covers order, indent and ending at once.
    EXPECT_EQ(text, look.dump(4)) << "sorted keys, a four-space indent and no final newline";
    EXPECT_TRUE(
        text.starts_with("{\n    \"name\": \"Vireloom\",\n    \"params\": {\n        \"all_bypass\": false,\n"));
    EXPECT_TRUE(text.ends_with("    },\n    \"version\": \"1.6\"\n}"));

    std::vector<std::string> keys;
    for (const auto& [key, value] : look["params"].items()) keys.push_back(key);
    // Sorted by bytes, which puts capitals before the underscore: "filmSat" ('S', 0x53) comes
    // before "film_look_bypass" ('_', 0x5F).
    EXPECT_THAT(keys, ElementsAre("all_bypass", "bleachBypass", "charts_enable", "colorCompressor", "colorSpace",
                                  "curves", "diffusion", "dynamicRange", "filmDensity", "filmMode", "filmSat",
                                  "film_look_bypass", "film_look_enable", "film_traits_bypass", "film_traits_enable",
                                  "foliageTool", "global_adjustments", "grain", "gunkRemoval", "halation",
                                  "highlightTone", "inputCharts", "lensEffects", "outputCharts",
                                  "shot_corrections_bypass", "shot_corrections_enable", "skinTool", "skyTool"));
    EXPECT_EQ(look["params"]["film_look_enable"], true);
    EXPECT_EQ(look["params"]["colorSpace"],
              (json{{"cs_primaries", "PRIMARIES_DWG"}, {"cs_transfer_function", "TF_DI"}}));
    EXPECT_EQ(look["params"]["global_adjustments"]["ga_global_exp"], 1.5);
    EXPECT_EQ(look["params"]["curves"].size(), 27u);
}

TEST_F(Looks, ALoadedLookRestoresTheToolsButNotTheEncodingOrTheCharts) {
    for (const ToolFacts& tool : kToolList) disturb(instance, tool.prefix);
    instance.set({{"film_look_enable", 1}, {"shot_corrections_bypass", 1}, {"charts_enable", 1}});
    const Values saved = values();
    ASSERT_TRUE(effect().saveProfile((folder / "all.vlprofile").string()));

    host::Instance other(plugin);
    // Gives the second instance values of its own in what a load must leave alone, so that keeping
    // them can be told from restoring them.
    other.set({{"cs_primaries", "PRIMARIES_AP0"}, {"spatial_bypass", 1}, {"ic_enable", 1}});
    const Values before = valuesOf(other);
    desktop.chosenFile = (folder / "all.vlprofile").string();
    other.press("pr_load_file_button").require("loading");
    for (const auto& [name, value] : saved) {
        // These keep the second instance's values. `spatial_bypass` is among them only because a
        // save does not write it, so the file has nothing to set it from.
        const bool kept = name.starts_with("ic_") || name.starts_with("oc_") || name.starts_with("cs_") ||
                          name.starts_with("pr_") || name.starts_with("adv_") || name == "charts_enable" ||
                          name == "charts_bypass" || name == "spatial_bypass";
        // Display switches are saved but never loaded.
        const bool display = name == "cu_draw_charts" || name.starts_with("fd_draw_");
        // Three outcomes: kept parameters hold the value from before the load, display switches
        // their default, and the rest the saved value. `cs_primaries`, for one, must still be
        // PRIMARIES_AP0.
        EXPECT_EQ(other.value(name), kept ? before.at(name) : display ? other.defaultValue(name) : value) << name;
    }
    EXPECT_THAT(desktop.messages, IsEmpty()) << "the load button reports nothing";
}

TEST_F(Looks, SavingAddsTheExtensionButNeverOverAnotherFile) {
    addFile("taken.vlprofile", "kept");
    constexpr const char* kSaved = "Profile saved successfully! ";
    constexpr const char* kFailed = "Failed to save profile: ";
    const struct {
        std::string chosen, written, message, after;
    } saves[] = {
        {"grade", "grade.vlprofile", kSaved, ""},
        {"grade.vlprofile", "grade.vlprofile", kSaved, ""},
        {"grade.VLPROFILE", "grade.VLPROFILE.vlprofile", kSaved, ""},
        {"taken.vlprofile", "taken.vlprofile", kSaved, ""},  // the chooser asked before replacing it
        {"taken", "taken.vlprofile", kFailed, " already exists. Choose it by that name to replace it."},
        {"missing/grade", "missing/grade.vlprofile", kFailed, ""},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.chosen);
        // Both files are put back for each row, since an earlier row may have replaced "taken" or
        // left "grade" behind.
        addFile("taken.vlprofile", "kept");
        fs::remove(folder / "grade.vlprofile");
        // Has to come before the chosen file is set, because it clears the answer along with the
        // messages.
        desktop = {};
        desktop.chosenFile = (folder / save.chosen).string();
        instance.press("pr_save_button").require("saving");
        const std::string path = (folder / save.written).string();
        EXPECT_THAT(desktop.messages, ElementsAre(save.message + path + save.after));
        const bool saved = save.message == kSaved;
        // Existing is not enough: after the refused save "taken.vlprofile" is still there, and its
        // text "kept" shows that nothing was written.
        EXPECT_EQ(fs::exists(path) && readText(path) != "kept", saved);
    }

    // A cancelled chooser saves nothing and says nothing.
    desktop = {};
    instance.press("pr_save_button").require("cancelling");
    EXPECT_THAT(desktop.messages, IsEmpty());
}

TEST_F(Looks, AValueThatIsNotUtf8FailsTheSaveAndWritesNothing) {
    // As a damaged project could hold.
    instance.param("cu_preset").value = "PRESET_\xFF";
    desktop.chosenFile = (folder / "grade.vlprofile").string();
    instance.press("pr_save_button").require("saving");
    EXPECT_THAT(desktop.messages, ElementsAre("Failed to save profile: " + desktop.chosenFile));
    EXPECT_FALSE(fs::exists(folder / "grade.vlprofile"));
}

TEST_F(Looks, AnEmptyParamsSetsEveryToolToItsDefaultsAndKeepsTheSwitches) {
    for (const ToolFacts& tool : kToolList) disturb(instance, tool.prefix);
    instance.set({{"film_look_enable", 1}, {"all_bypass", 1}});
    const Values before = values();
    Values defaults;
    // Read before the load, since a loaded preset can move the defaults and the reset uses the
    // earlier ones.
    for (const auto& [name, value] : before) defaults[name] = instance.defaultValue(name);
    // The words after the closing brace are ignored, because only the first JSON value of the file
    // is read.
    addFile("empty.vlprofile", R"({"params": {}} and text after the look)");
    load("empty.vlprofile").require("loading");
    for (const auto& [name, value] : before) {
        // The defaults in force when the tool was reset, which its presets had moved.
        const bool tool = name.find('_') == 2 && !name.starts_with("ic_") && !name.starts_with("oc_") &&
                          !name.starts_with("cs_") && !name.starts_with("pr_");
        EXPECT_EQ(instance.value(name), tool ? defaults.at(name) : value) << name;
    }
}

TEST_F(Looks, WhatALookSetsBesidesItsTools) {
    // Mixes what a load takes with what it must pass over. `charts_enable`, the encoding and the
    // input charts keep their values, and an unknown section or member is skipped without refusing
    // the look.
    addFile("switches.vlprofile", json{{"params",
                                        {{"spatial_bypass", true},
                                         {"film_traits_enable", true},
                                         {"charts_enable", false},
                                         {"colorSpace", {{"cs_primaries", "PRIMARIES_AP0"}}},
                                         {"inputCharts", {{"ic_enable", true}}},
                                         {"unknownSection", {{"cu_enable", true}}},
                                         {"curves", {{"cu_enable", true}, {"cu_unknown", "ignored"}}}}}}
                                      .dump());
    load("switches.vlprofile").require("loading");
    const std::pair<const char*, Value> expected[] = {
        {"spatial_bypass", 1}, {"film_traits_enable", 1}, {"charts_enable", 1}, {"cs_primaries", "PRIMARIES_DWG"},
        {"ic_enable", 0},      {"cu_enable", 1},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(instance.value(name), value) << name;
    EXPECT_FALSE(instance.enabled("dr_enable")) << "the controls follow the loaded switches";
}

TEST_F(Looks, ALookPresetsDefaultsFollowItWhileItsSlidersStand) {
    // The preset comes with one slider of its own, which must win over the preset's table.
    addFile("print.vlprofile",
            json{{"params", {{"curves", {{"cu_preset", "PRESET_2383"}, {"cu_lum_blacks", 0.5}}}}}}.dump());
    instance.press("pr_refresh_presets_button");
    instance.set("pr_available_presets", "print.vlprofile");
    EXPECT_EQ(instance.value("cu_preset"), Value("PRESET_2383"));
    EXPECT_EQ(instance.value("cu_lum_blacks"), Value(0.5));
    EXPECT_EQ(instance.value("cu_lum_whites"), Value(0.0)) << "reset to the defaults in force before the load";
    // The preset moves the default but not the slider: `cu_lum_whites` stands at 0, as the file
    // does not name it, while its default is now -2.72.
    EXPECT_EQ(instance.defaultValue("cu_lum_whites"), Value(-2.72));
}

TEST_F(Looks, ANumberBeyondItsRangeIsHeldAtTheEnd) {
    // The -7 is a JSON integer, so this also shows that a number need not have a decimal point.
    addFile("far.vlprofile", json{{"params",
                                   {{"global_adjustments", {{"ga_global_exp", 1e6}, {"ga_global_sat", -7}}},
                                    {"filmMode", {{"fm_blend", 1.5}}}}}}
                                 .dump());
    load("far.vlprofile").require("loading");
    const std::pair<const char*, const char*> ends[] = {
        {"ga_global_exp", kOfxParamPropMax}, {"ga_global_sat", kOfxParamPropMin}, {"fm_blend", kOfxParamPropMax}};
    for (const auto& [name, end] : ends) {
        // Compared with the limits that the plug-in declared to the host, so the test holds when a
        // range is changed.
        EXPECT_EQ(instance.value(name), Value(instance.param(name).properties.get<double>(end))) << name;
    }
}

TEST_F(Looks, ALookThatCannotBeReadChangesNothing) {
    const std::string files[] = {"", "[1]", R"({"name": "Vireloom"})", R"({"params": {)", "{\"params\": \"\xC3\x28\"}"};
    for (const std::string& text : files) {
        addFile("broken.vlprofile", text);
        desktop = {};
        const Values before = values();
        // The action succeeds although the look cannot be read; the message is the only sign. A
        // look that is read but has a bad member fails the action instead.
        pick("broken.vlprofile").require("picking");
        EXPECT_THAT(desktop.messages, ElementsAre("Failed to load profile: broken.vlprofile")) << text;
        Values after = values();
        // The list itself moves to the picked file, and that is the one change allowed.
        after["pr_available_presets"] = before.at("pr_available_presets");
        EXPECT_EQ(after, before) << text;
    }
}

TEST_F(Looks, ALookWithABadMemberAnywhereIsRefusedBeforeAnythingChanges) {
    const std::pair<json, const char*> looks[] = {
        {{{"film_look_enable", "true"}}, "film_look_enable: type must be boolean, but is string"},
        {{{"spatial_bypass", 1}}, "spatial_bypass: type must be boolean, but is number"},
        {{{"curves", {{"cu_enable", true}}}, {"filmMode", {{"fm_blend", "0.5"}}}},
         "filmMode: fm_blend: type must be number, but is string"},
        {{{"curves", {{"cu_preset", "PRESET_NONE_SUCH"}}}}, "curves: cu_preset: unknown option identifier"},
        {{{"grain", {{"gr_strength", nullptr}}}}, "grain: gr_strength: type must be number, but is null"},
    };
    // Moves a tool off its default, so that a reset made before the refusal would show in the
    // comparison.
    instance.set("ga_global_exp", 1.0);
    const Values before = values();
    for (const auto& [params, message] : looks) {
        addFile("bad.vlprofile", json{{"params", params}}.dump());
        instance.takeTrace();
        // Called directly, the load throws; the button and the list turn that into a message and a
        // failed action.
        EXPECT_THAT([&] { effect().loadProfile((folder / "bad.vlprofile").string()); },
                    ThrowsMessage<SectionError>(HasSubstr(message)));
        // Catches what the values alone would miss: a parameter that was set and then put back.
        EXPECT_THAT(takePluginEdits(), IsEmpty()) << message;
        EXPECT_EQ(values(), before) << message;
    }

    // Through the button or the list, a message box says why, the action fails and nothing changes either.
    EXPECT_EQ(load("bad.vlprofile").status, kOfxStatFailed);
    EXPECT_EQ(pick("bad.vlprofile").status, kOfxStatFailed);
    Values after = values();
    after["pr_available_presets"] = before.at("pr_available_presets");
    EXPECT_EQ(after, before);
    const std::string why = ": grain: gr_strength: type must be number, but is null";
    // The button reports the full path from the chooser, the list only the name of the look.
    EXPECT_THAT(desktop.messages, ElementsAre("Failed to load profile: " + (folder / "bad.vlprofile").string() + why,
                                              "Failed to load profile: bad.vlprofile" + why));
}

}  // namespace
}  // namespace vl::test

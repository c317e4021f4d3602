// Change brackets as a host sends them: presets, looks, buttons, and brackets that fail part way.
#include "looks/LooksFolder.h"
#include "tests/plugin/ToolList.h"

namespace vl::test {
namespace {

using testing::Contains;

// The tests act as the host through instance and look at values, defaults, the status of a bracket
// and the trace of actions. The desktop object takes the place of the clipboard, the file dialogs
// and the message box, and records what the plug-in asked of them.
class ChangeBrackets : public LinkedPlugin {
protected:
    /// What the plug-in would set while it handles a change: it comes back in a bracket nested in the open one.
    void setByPlugin(const std::string& name, const Value& value) {
        instance.editByPlugin(instance.param(name), value, std::nullopt);
    }

    /// A look chosen in the list, which the looks folder does not hold, so that its load fails.
    void pickLook(const std::string& look) { instance.set("pr_available_presets", look); }

    /// The brackets that follow one that failed work as in a fresh instance.
    void expectLaterBracketsUnharmed() {
        // Drops the messages so far and also ends a simulated message failure, so the check at the
        // end sees only what happens from here on.
        desktop = {};
        // Sets a slider in a bracket of its own. If the failed bracket had stayed open, this edit
        // would count as made together with the preset below, and the slider would keep 0.5
        // instead of moving to 0.919.
        EXPECT_TRUE(instance.set("cu_lum_blacks", 0.5).ok());
        instance.set("cu_preset", "PRESET_2383").require("choosing a preset");
        EXPECT_EQ(instance.value("cu_lum_blacks"), Value(0.919)) << "a slider from an earlier bracket takes the preset";
        pickLook("next.vlprofile");
        EXPECT_THAT(desktop.messages, ElementsAre("Failed to load profile: next.vlprofile"));
    }
};

TEST_F(ChangeBrackets, APresetMovesWhatTheSameBracketLeftAlone) {
    // One choice of a preset: sliders set in an earlier bracket, then the bracket with the preset,
    // then the values and defaults expected after it. The preset must be the first edit of its
    // bracket, because the trace message reads its name from there.
    struct Case {
        host::Instance::Edits before, bracket;
        std::vector<std::pair<const char*, Value>> values, defaults;
    };
    // In the first case, cu_lum_whites was set to 1.0 earlier and moves to the preset's -2.72,
    // while cu_lum_blacks is set along with the preset and keeps 0.5. Its default still becomes
    // the preset's 0.919: defaults follow the preset even where the value does not. All cases run
    // on one instance, so the last one starts from what the case before it left.
    const Case cases[] = {
        {{{"cu_lum_whites", 1.0}, {"cu_blue_whites", 1.0}},
         {{"cu_preset", "PRESET_2383"}, {"cu_lum_blacks", 0.5}},
         {{"cu_lum_blacks", 0.5}, {"cu_lum_whites", -2.72}, {"cu_blue_whites", -0.8}, {"cu_lum_gamma", 0.65}},
         {{"cu_lum_blacks", 0.919}}},
        {{{"st_pop_skin", 0.0}},
         {{"st_preset", "SKIN_PRESET_DEFAULT_POP"}, {"st_rad_skin", 0.5}},
         {{"st_rad_skin", 0.5}, {"st_pop_skin", 0.709}, {"st_even_skin", 0.733}},
         {{"st_rad_skin", 0.066}}},
        {{{"sk_exposure", 2.0}, {"sk_contrast", 2.0}},
         {{"sk_preset", "SKY_PRESET_NEUTRAL"}, {"sk_saturation", 0.5}},
         {{"sk_exposure", 0.0}, {"sk_contrast", 1.0}, {"sk_saturation", 0.5}},
         {{"sk_saturation", 1.0}}},
        {{{"fo_depth", 2.0}}, {{"fo_preset", "FOLIAGE_PRESET_NEUTRAL"}}, {{"fo_depth", 0.0}}, {}},
        {{{"fs_saturation_cap", 0.5}},
         {{"fs_preset", "FILM_SAT_PRESET_NEUTRAL"}, {"fs_shadow_max_sat_output", 0.5}},
         {{"fs_midtone_mid_sat_output", 1.0}, {"fs_saturation_cap", 1.0}, {"fs_shadow_max_sat_output", 0.5}},
         {{"fs_midtone_mid_sat_output", 1.0}}},
        {{{"df_overall_radius", 2.0}, {"df_saturation_boost", false}},
         {{"df_preset", "DF_PRESET_BPM"}, {"df_base_strength", 3.0}},
         {{"df_base_strength", 3.0},
          {"df_scale_k", 1.0},
          {"df_y_pos_0", -0.74},
          {"df_y_pos_6", -8.52},
          {"df_x_pos_6", 1000.0},
          {"df_overall_radius", 1.0},
          {"df_saturation_boost", 1}},
         {{"df_base_strength", 1.0}}},
        {{{"le_vignette_radius", 0.9}},
         {{"le_preset", "LE_PRESET_S"}, {"le_chromatic_aberration", 0.5}},
         {{"le_chromatic_aberration", 0.5}, {"le_ellipse_shape", 1.4}, {"le_vignette_radius", 0.2}},
         {{"le_chromatic_aberration", 0.25}}},
        {{{"fm_blend", 0.9}}, {{"fm_preset", "FM_PRESET_TWO_STRIP"}}, {{"fm_blend", 0.3}}, {{"fm_blend", 0.3}}},
        {{}, {{"fm_preset", "FM_PRESET_BLACK_AND_WHITE"}, {"fm_blend", 0.6}}, {{"fm_blend", 0.6}}, {{"fm_blend", 1.0}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::get<std::string>(test.bracket[0].second));
        // A case without earlier edits sends no first bracket at all.
        if (!test.before.empty()) instance.set(test.before).require("setting the sliders");
        instance.set(test.bracket).require("choosing the preset");
        for (const auto& [name, value] : test.values) EXPECT_EQ(instance.value(name), value) << name;
        for (const auto& [name, value] : test.defaults) EXPECT_EQ(instance.defaultValue(name), value) << name;
    }
}

TEST_F(ChangeBrackets, ThePluginsOwnBracketAppliesAPresetOnlyWhenItChangedNothingElse) {
    // Written straight into the host's parameter, so the plug-in hears of it only through the
    // bracket on the next line.
    instance.param("cu_preset").value = "PRESET_3513";
    // The arguments are the reason, the names reported as changed, and what happens inside the
    // bracket, here nothing. With the preset as the only name, it is applied.
    instance.bracket(kOfxChangePluginEdited, {"cu_preset"}, {}).require("a preset set by a script");
    EXPECT_EQ(instance.value("cu_lum_whites"), Value(-2.44));

    instance.param("cu_preset").value = "PRESET_5219";
    instance.param("cu_lum_blacks").value = 0.5;
    instance.bracket(kOfxChangePluginEdited, {"cu_preset", "cu_lum_blacks"}, {}).require("two values");
    // Still the value of PRESET_3513. Had PRESET_5219 been applied, it would be -2.62; because a
    // second name came in the bracket, neither values nor defaults move.
    EXPECT_EQ(instance.value("cu_lum_whites"), Value(-2.44));
    EXPECT_EQ(instance.defaultValue("cu_lum_whites"), Value(-2.44));
}

TEST_F(ChangeBrackets, TheStrengthAloneAppliesTheDiffusionPresetAtIt) {
    EXPECT_EQ(instance.value("df_y_pos_0"), Value(-0.7)) << "a fresh instance shows the catalogue's values";
    // No preset is chosen here: the change of strength alone applies the one already selected, and
    // the base strength of 0.5 shows that it was applied at half.
    instance.set("df_strength", "DF_STRENGTH_HALF");
    EXPECT_EQ(instance.value("df_base_strength"), Value(0.5));
    EXPECT_EQ(instance.value("df_y_pos_0"), Value(-1.8));
    EXPECT_EQ(instance.value("df_strength"), Value("DF_STRENGTH_HALF"));
}

TEST_F(ChangeBrackets, AFilmGaugeMovesNoOtherParameter) {
    // Empties the trace, so the check below sees only what these two choices cause.
    instance.takeTrace();
    instance.set("gr_preset", "GRAIN_PRESET_16MM");
    instance.set("ha_preset", instance.options("ha_preset").front());
    EXPECT_THAT(takePluginEdits(), IsEmpty());
    expectLaterBracketsUnharmed();
}

TEST_F(ChangeBrackets, APastedPresetMovesOnlyTheSlidersThatThePasteLacks) {
    // Both sliders start away from the preset, so it shows afterwards where each value came from.
    instance.set({{"cu_lum_whites", 1.0}, {"cu_lum_undertones", 1.0}});
    // The paste brings a preset and two sliders. The sliders it names keep the pasted 0.5 and
    // 0.25, while cu_lum_undertones, which it lacks, goes from 1.0 to the preset's -0.28.
    desktop.clipboard = {{"curves", {{"cu_preset", "PRESET_3513"}, {"cu_lum_blacks", 0.5}, {"cu_lum_whites", 0.25}}}};
    instance.press("cu_paste").require("pasting");
    EXPECT_EQ(instance.value("cu_preset"), Value("PRESET_3513"));
    EXPECT_EQ(instance.value("cu_lum_blacks"), Value(0.5));
    EXPECT_EQ(instance.value("cu_lum_whites"), Value(0.25));
    EXPECT_EQ(instance.value("cu_lum_undertones"), Value(-0.28));
    EXPECT_EQ(instance.value("cu_lum_gamma"), Value(0.37));
}

TEST_F(ChangeBrackets, CopyAndPasteReachThePressedToolsSection) {
    for (const ToolFacts& tool : kToolList) {
        SCOPED_TRACE(tool.sectionKey);
        const std::string enable = tool.prefix + "enable";
        instance.press(tool.prefix + "copy").require("copying");
        const json copied = json::parse(desktop.copied);
        // The copy holds the pressed tool's section and nothing of the other tools.
        EXPECT_EQ(copied.size(), 1u);
        // The host keeps the switch as an int, but the copied JSON holds true or false.
        EXPECT_EQ(copied.at(tool.sectionKey).at(enable), std::get<int>(instance.value(enable)) != 0);
        EXPECT_TRUE(desktop.copied.starts_with("{\n    \"") && desktop.copied.ends_with("}")) << desktop.copied;

        // Another tool's section, and no JSON at all, change nothing.
        const bool switched = !copied[tool.sectionKey][enable];
        // The same switch and the same new value as in the paste that works below, only under
        // another section's key, so it must be the key that makes the plug-in ignore it.
        desktop.clipboard = {{"otherTool", {{enable, switched}}}};
        instance.press(tool.prefix + "paste").require("pasting another section");
        desktop.clipboard = nullptr;
        instance.press(tool.prefix + "paste").require("pasting nothing");
        // The switch still has its first state, which is the opposite of what the clipboard
        // offered.
        EXPECT_EQ(instance.value(enable), Value(int{!switched}));

        // Now under the right key, the paste has to flip the switch. As each tool's switch is
        // flipped, a paste cannot pass by leaving things as they were.
        desktop.clipboard = {{tool.sectionKey, {{enable, switched}}}};
        instance.press(tool.prefix + "paste").require("pasting");
        EXPECT_EQ(instance.value(enable), Value(int{switched}));
    }
}

TEST_F(ChangeBrackets, ALookPickedInTheListLoadsAndAPackChosenClearsTheLook) {
    pickLook("Warm.vlprofile");
    EXPECT_THAT(desktop.messages, ElementsAre("Failed to load profile: Warm.vlprofile"));
    // None of these starts a load: the entry for no look, a name with another ending, and the
    // ending without its dot. A load would have added a message.
    for (const char* nothingToLoad : {"PR_PRESET_NONE", "notes.txt", "vlprofile"}) pickLook(nothingToLoad);
    // The look comes together with a slider, as when a host restores several values at once, so it
    // is not loaded.
    instance.set({{"pr_available_presets", "Cold.vlprofile"}, {"cu_lum_blacks", 0.5}});
    EXPECT_THAT(desktop.messages, ElementsAre("Failed to load profile: Warm.vlprofile")) << "only a pick alone loads";

    instance.takeTrace();
    // Choosing a pack makes the plug-in set the look back to none; this is its only edit, and it
    // does not count as picking a look.
    instance.set("pr_available_presets_folder", "Film/");
    EXPECT_EQ(instance.value("pr_available_presets"), Value("PR_PRESET_NONE"));
    EXPECT_THAT(takePluginEdits(), ElementsAre("pr_available_presets"));
    // The look is already none by now, so there is nothing to clear and no edit is made.
    instance.set("pr_available_presets_folder", "PR_PRESET_FOLDER_NONE");
    EXPECT_THAT(takePluginEdits(), IsEmpty()) << "no look was chosen";
    EXPECT_EQ(desktop.messages.size(), 1u) << "clearing the look loads nothing";
}

TEST_F(ChangeBrackets, TheNextLookLoadsInTheBracketOfItsMove) {
    // What the next-look button does: across a pack boundary the pack moves first, then the look.
    instance.takeTrace();
    // Plays the button's bracket from the host's side: the user's change is reported, and the
    // function runs inside it, setting first the pack and then the look. Each set value sends a
    // nested bracket of its own.
    instance
        .bracket(kOfxChangeUserEdited, {"pr_next_preset_button"},
                 [&] {
                     setByPlugin("pr_available_presets_folder", "Film/");
                     setByPlugin("pr_available_presets", "Kodak.vlprofile");
                 })
        .require("the next look");
    EXPECT_EQ(instance.value("pr_available_presets"), Value("Kodak.vlprofile")) << "a pack the plug-in moved keeps it";
    EXPECT_THAT(desktop.messages, ElementsAre("Failed to load profile: Kodak.vlprofile"));
    // The two spaces in front mark an action nested in another one, so the look's change arrived
    // while the button's bracket was still open.
    EXPECT_THAT(instance.takeTrace(),
                Contains("  OfxActionInstanceChanged pr_available_presets OfxChangePluginEdited"));

    // Set by the plug-in in any other bracket, a look is not loaded.
    instance.bracket(kOfxChangeUserEdited, {"pr_refresh_presets_button"},
                     [&] { setByPlugin("pr_available_presets", "Other.vlprofile"); });
    // Still the one message from the next-look bracket, so the second look was set but no load was
    // tried.
    EXPECT_EQ(desktop.messages.size(), 1u);
}

TEST_F(ChangeBrackets, APresetThatNamesNoPresetFailsItsBracketButClosesIt) {
    // The space at the end makes the name unknown. The error must come back as the status of the
    // bracket, and the bracket must still be closed, which the next line tests.
    EXPECT_EQ(instance.set("cu_preset", "PRESET_2383 ").status, kOfxStatErrValue);
    expectLaterBracketsUnharmed();
}

TEST_F(ChangeBrackets, ALookLoadThatFailsToReportItselfFailsItsBracketButClosesIt) {
    // The look is not in the folder, so its load fails, and now showing the message about that
    // fails as well. The second failure becomes the status of the bracket.
    desktop.messagesFail = true;
    EXPECT_EQ(instance.set("pr_available_presets", "Warm.vlprofile").status, kOfxStatFailed);
    expectLaterBracketsUnharmed();
}

TEST_F(ChangeBrackets, TheLookAndLutButtonsAskForAFile) {
    // The three dialogs expected: which ending, open or save, the starting folder, the suggested
    // name and the title. Both look buttons start in the presets folder, and the LUT buttons give
    // no folder.
    const FileChooser save{
        {".vlprofile"}, FileDialogMode::Save, GetPresetsPath(), "my_profile.vlprofile", "Save to .vlprofile"};
    const FileChooser open{
        {".vlprofile"}, FileDialogMode::Open, GetPresetsPath(), "my_profile.vlprofile", "Load .vlprofile"};
    const FileChooser lut{{".cube"}, FileDialogMode::Save, "", "my_look.cube", "Save to .cube"};
    // An empty choice stands for a cancelled dialog and leads to no message. The two failed saves
    // name the same path: "Warm" gets the ending added, and "Warm.vlprofile" does not get it
    // twice. The folder does not exist, so no case leaves a file behind.
    const struct {
        const char* button;
        std::string chosen;
        FileChooser chooser;
        std::vector<std::string> messages;
    } cases[] = {
        {"pr_save_button", "", save, {}},
        {"pr_save_button", "/no-such-folder/Warm", save, {"Failed to save profile: /no-such-folder/Warm.vlprofile"}},
        {"pr_save_button",
         "/no-such-folder/Warm.vlprofile",
         save,
         {"Failed to save profile: /no-such-folder/Warm.vlprofile"}},
        {"pr_load_file_button", "/no-such-folder/Warm.vlprofile", open, {}},
        {"lut_33_button", "", lut, {}},
        {"lut_65_button", "", lut, {}},
        {"lut_129_button", "/no-such-folder/look.cube", lut, {}},
    };
    for (const auto& test : cases) {
        // The parentheses matter: the inner sum makes a std::string first, since two character
        // pointers cannot be added.
        SCOPED_TRACE(test.button + (" " + test.chosen));
        // A fresh desktop for each case, so exactly one dialog and only this case's messages are
        // recorded.
        desktop = {};
        desktop.chosenFile = test.chosen;
        instance.press(test.button).require("pressing");
        EXPECT_THAT(desktop.choosers, ElementsAre(test.chooser));
        EXPECT_EQ(desktop.messages, test.messages);
    }
}

TEST_F(ChangeBrackets, ASourceChangeRefreshesTheDefaultsAndAnOutputChangeNothing) {
    // Puts a wrong default straight into the host's property, so a later check shows whether the
    // plug-in has written its defaults again.
    const auto spoilDefault = [&] {
        instance.param("cu_lum_whites").properties.find(kOfxParamPropDefault)->values[0] = 5.0;
    };
    spoilDefault();
    instance.setClipFormat("Output", kOfxImageComponentRGBA);
    // The wrong default is still there after a change of the output, and it serves the check of
    // the source change below.
    EXPECT_EQ(instance.defaultValue("cu_lum_whites"), Value(5.0));
    instance.setClipFormat("Source", kOfxImageComponentRGBA);
    EXPECT_EQ(instance.defaultValue("cu_lum_whites"), Value(0.0));

    instance.set("cu_preset", "PRESET_5219");
    spoilDefault();
    instance.setClipFormat("Source", kOfxImageComponentRGBA);
    // The refreshed default is that of the preset now chosen, not the 0.0 that a fresh instance
    // had.
    EXPECT_EQ(instance.defaultValue("cu_lum_whites"), Value(-2.62));
}

TEST_F(ChangeBrackets, AFreshInstanceHasItsPresetsDefaultsButTheCataloguesValues) {
    // Each row gives the name, the value that a fresh instance shows and its default. They can
    // differ: df_base_strength shows 1.0, but its default is already 0.25. For fm_blend both are
    // 1.0.
    const std::tuple<const char*, Value, Value> expected[] = {
        {"le_blur_angle", 1.0, 2.0},     {"df_y_pos_0", -0.7, -1.8},
        {"df_base_strength", 1.0, 0.25}, {"fs_midtone_mid_sat_output", 1.0, 1.15},
        {"fm_blend", 1.0, 1.0},
    };
    for (const auto& [name, value, byDefault] : expected) {
        EXPECT_EQ(instance.value(name), value) << name;
        EXPECT_EQ(instance.defaultValue(name), byDefault) << name;
    }
    // The order is checked as well as the names, because the host shows the list as it gets it.
    EXPECT_THAT(instance.options("df_strength"),
                ElementsAre("DF_STRENGTH_EIGHTH", "DF_STRENGTH_QUARTER", "DF_STRENGTH_HALF"));
}

}  // namespace
}  // namespace vl::test

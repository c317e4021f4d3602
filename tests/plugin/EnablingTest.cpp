// Which controls the panel greys, for every switch, the film-mode preset and the Source clip.
#include "tests/plugin/LinkedPlugin.h"

namespace vl::test {
namespace {

using Names = std::set<std::string>;

/// The identifiers that `prefix` and each of the words make.
Names names(const std::string& prefix, const std::string& words) {
    // For example, the prefix gr_ with the words "preset blur" gives gr_preset and gr_blur.
    Names result;
    for (const std::string& word : splitText(words, ' ')) result.insert(prefix + word);
    return result;
}

// One line of the expected behaviour. The test reads it backwards: a control is greyed as soon as
// a change breaks one of the conditions.
struct Row {
    // Each is either a key of kBrokenBy or the plain name of a switch that must be on.
    std::vector<std::string> when;  ///< All must hold for the controls to be enabled.
    Names controls;
};

// clang-format off
const Row kTable[] = {
    {{"not A"}, {"film_look_bypass", "shot_corrections_bypass", "film_traits_bypass", "spatial_bypass"}},
    {{"not Film Look blocked"}, {"film_look_enable"}},
    {{"not Shot Correction blocked"}, {"shot_corrections_enable"}},
    {{"not Film Traits blocked"}, {"film_traits_enable"}},
    {{"not Look Checker blocked"}, {"charts_enable"}},
    {{"Film Look active"}, {"cu_enable", "ht_enable", "cc_enable", "ga_enable"}},
    {{"Film Look active", "spatial OK"}, {"dr_enable"}},
    {{"Shot Correction active"}, {"st_enable", "sk_enable", "fo_enable", "gk_enable"}},
    {{"Film Traits active"}, {"fs_enable", "fd_enable", "bb_enable"}},
    {{"Film Traits active", "spatial OK"}, {"gr_enable", "ha_enable", "df_enable", "le_enable"}},
    {{"Look Checker active", "spatial OK"}, {"ic_enable"}},
    {{"Look Checker active"}, {"oc_enable"}},
    {{"Look Checker active", "ic_enable", "spatial OK"},
     names("ic_", "draw_colorchecker skin_chart mid_gray_patch exposure_ramp num_exposure_steps smoothness_chart "
                  "smoothness_chart_hue gray_ramp hald_image chart_size")},
    {{"Look Checker active", "oc_enable"}, {"oc_false_color_type", "oc_blend"}},
    {{"Look Checker active", "oc_enable", "spatial OK"}, {"oc_hide_legends"}},
    {{"Film Look active", "cu_enable"},
     names("cu_", "preset lum_blacks lum_undertones lum_gamma lum_highlights lum_whites "
                  "red_blacks green_blacks blue_blacks red_undertones green_undertones blue_undertones "
                  "red_gamma green_gamma blue_gamma red_highlights green_highlights blue_highlights "
                  "red_whites green_whites blue_whites undertones_center highlights_center white_point blend")},
    {{"Film Look active", "cu_enable", "spatial OK"}, {"cu_draw_charts"}},
    {{"Film Look active", "ht_enable"}, names("ht_", "strength highlight_threshold highlight_falloff hue blend")},
    {{"Film Look active", "dr_enable", "spatial OK"},
     names("dr_", "shadow_stops highlight_stops radius shadow_cutoff highlight_cutoff mask_feathering_stops blend")},
    {{"Film Look active", "cc_enable"},
     names("cc_", "target_hue target_sat compress_near compress_far near_color_cutoff blend skin_hue_rotate_deg "
                  "distance_balance")},
    {{"Film Look active", "ga_enable"}, names("ga_", "global_exp global_temp global_tint global_sat global_hue blend")},
    {{"Shot Correction active", "st_enable"},
     names("st_", "preset rad_skin rosy_skin even_skin sat_skin pop_skin rot_skin blend")},
    {{"Shot Correction active", "sk_enable"},
     names("sk_", "preset exposure saturation depth hue contrast target_hue target_saturation falloff blend")},
    {{"Shot Correction active", "fo_enable"},
     names("fo_", "preset exposure saturation depth hue contrast target_hue target_saturation falloff blend")},
    {{"Shot Correction active", "gk_enable"},
     names("gk_", "strength target_hue left_falloff right_falloff hue_rotation blend")},
    {{"Film Traits active", "fs_enable"},
     names("fs_", "preset shadow_max_sat_output midtone_mid_sat_output highlight_max_sat_output saturation_cap "
                  "shadow_position highlight_position mid_sat_x blend")},
    {{"Film Traits active", "fd_enable"},
     names("fd_", "global_density global_smoothness red_density red_smoothness yellow_density yellow_smoothness "
                  "green_density green_smoothness cyan_density cyan_smoothness blue_density blue_smoothness "
                  "magenta_density magenta_smoothness saturation_cap saturation_boost hue_positions blend")},
    {{"Film Traits active", "fd_enable", "spatial OK"}, {"fd_draw_density_chart", "fd_draw_smoothness_chart"}},
    {{"Film Traits active", "bb_enable"}, {"bb_bleach_gamma", "bb_bleach_bypass_blend"}},
    {{"Film Traits active", "gr_enable", "spatial OK"},
     names("gr_", "preset strength saturation mode blue_strength blur blend")},
    {{"Film Traits active", "ha_enable", "spatial OK"}, names("ha_", "intensity hue sat blur_amt preset")},
    {{"Film Traits active", "df_enable", "spatial OK"},
     names("df_", "preset strength scale_k x_pos_0 y_pos_0 x_pos_1 y_pos_1 x_pos_2 y_pos_2 x_pos_3 y_pos_3 "
                  "x_pos_4 y_pos_4 x_pos_5 y_pos_5 x_pos_6 y_pos_6 draw_falloff base_strength saturation_boost "
                  "overall_radius")},
    {{"Film Traits active", "le_enable", "spatial OK"},
     names("le_", "preset protection_radius ellipse_shape blur_angle blur_thickness vignette_intensity "
                  "vignette_radius vignette_falloff chromatic_aberration chromatic_aberration_channel")},
    {{"Film Traits active", "fm_enable"}, {"fm_preset"}},
    {{"Film Traits active", "fm_enable", "fm_preset is FM_PRESET_TWO_STRIP"}, {"fm_blend"}},
    {{"not adv_use_timeline_aspect_ratio", "S"}, {"adv_aspect_ratio_override"}},
};

/// The value parameters that no switch greys, beside every button and group.
const Names kExempt{"all_bypass", "charts_bypass", "adv_use_timeline_aspect_ratio", "fm_enable", "cs_primaries",
                    "cs_transfer_function", "pr_available_presets_folder", "pr_available_presets"};

/// What each condition of the table means, by the changes from the baseline below that make it false: "Source" is a
/// Source clip that is not RGBA, and S its being RGBA. Every other word of the table is a switch that must be on.
const std::map<std::string, Names> kBrokenBy{
    {"S", {"Source"}},
    {"not A", {"all_bypass"}},
    {"spatial OK", {"spatial_bypass", "all_bypass"}},
    {"not Film Look blocked", {"film_look_bypass", "all_bypass"}},
    {"not Shot Correction blocked", {"shot_corrections_bypass", "all_bypass"}},
    {"not Film Traits blocked", {"film_traits_bypass", "all_bypass"}},
    {"not Look Checker blocked", {"charts_bypass"}},
    {"Film Look active", {"film_look_enable", "Source", "film_look_bypass", "all_bypass"}},
    {"Shot Correction active", {"shot_corrections_enable", "Source", "shot_corrections_bypass", "all_bypass"}},
    {"Film Traits active", {"film_traits_enable", "Source", "film_traits_bypass", "all_bypass"}},
    {"Look Checker active", {"charts_enable", "Source", "charts_bypass"}},
    {"fm_preset is FM_PRESET_TWO_STRIP", {"fm_preset"}},
    {"not adv_use_timeline_aspect_ratio", {"adv_use_timeline_aspect_ratio"}},
};
// clang-format on

const std::vector<std::string> kSwitches = [] {
    // The name endings carry meaning: the fixture turns on what ends in _enable and off what ends
    // in _bypass. A switch with another ending, such as adv_use_timeline_aspect_ratio, needs its
    // own handling in the constructor and in change().
    std::vector<std::string> all{
        "film_look_enable", "shot_corrections_enable", "film_traits_enable",           "charts_enable",
        "all_bypass",       "film_look_bypass",        "shot_corrections_bypass",      "film_traits_bypass",
        "charts_bypass",    "spatial_bypass",          "adv_use_timeline_aspect_ratio"};
    // Each prefix gives one switch, as gr gives gr_enable. The 19 tools and the 11 names above
    // make 30 switches.
    for (const char* tool : {"ic", "oc", "cu", "ht", "dr", "cc", "ga", "st", "sk", "fo", "gk", "fs", "fd", "bb", "gr",
                             "ha", "df", "le", "fm"}) {
        all.push_back(std::string(tool) + "_enable");
    }
    return all;
}();

/// The controls of the table that a change from the baseline greys.
Names greyedBy(const std::string& change) {
    // Holds for a single change from the baseline, where every condition is true. Changing
    // spatial_bypass breaks "spatial OK" and so greys dr_enable, but not film_look_enable, whose
    // only condition depends on film_look_bypass and all_bypass.
    Names greyed;
    for (const Row& row : kTable) {
        const bool broken = std::ranges::any_of(row.when, [&](const std::string& condition) {
            // A condition that kBrokenBy does not list is taken as a switch name and is broken
            // only by changing that switch. A misspelt condition would therefore match no change,
            // and its row would seem never to be greyed by it.
            const auto meaning = kBrokenBy.find(condition);
            return meaning == kBrokenBy.end() ? condition == change : meaning->second.contains(change);
        });
        if (broken) greyed.insert(row.controls.begin(), row.controls.end());
    }
    return greyed;
}

/// Names what one set has and the other lacks, which a comparison of two long sets would not show.
testing::AssertionResult sameControls(const Names& greyed, const Names& expected) {
    // Each name is added with a space before it, so an empty string means that there is no
    // difference on that side.
    std::string extra, missing;
    for (const std::string& name : greyed) extra += expected.contains(name) ? "" : " " + name;
    for (const std::string& name : expected) missing += greyed.contains(name) ? "" : " " + name;
    if (extra.empty() && missing.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "greyed too:" << extra << "; not greyed:" << missing;
}

// A control that stands in several rows is counted once, since the rows are merged into a set.
Names tableControls() {
    Names all;
    for (const Row& row : kTable) all.insert(row.controls.begin(), row.controls.end());
    return all;
}

// Starts each test from a state in which nothing in the table is greyed, so that whatever is
// greyed after one change is the effect of that change alone.
class Enabling : public LinkedPlugin {
protected:
    /// Every section on and unbypassed, every tool on, and every condition of the table true.
    Enabling() {
        // These two are given by hand because the loop below recognises only the _enable and
        // _bypass endings. The two-strip mode is the one that leaves fm_blend enabled.
        host::Instance::Edits edits{{"fm_preset", "FM_PRESET_TWO_STRIP"}, {"adv_use_timeline_aspect_ratio", false}};
        for (const std::string& name : kSwitches) {
            if (name.ends_with("_enable")) edits.emplace_back(name, true);
            if (name.ends_with("_bypass")) edits.emplace_back(name, false);
        }
        instance.set(edits).require("setting the baseline");
    }

    /// The controls of the table that are greyed now.
    Names greyed() {
        // Looks only at the controls of the table. The exempt ones are checked separately, by
        // whether the plugin ever wrote their enabled state.
        Names names;
        for (const std::string& name : tableControls()) {
            if (!instance.enabled(name)) names.insert(name);
        }
        return names;
    }

    /// Makes the change from the baseline, or takes it back, and answers what is greyed once it is made.
    Names change(const std::string& what, bool made) {
        // RGB serves as a format that is not RGBA, which makes condition S false along with each
        // "active" condition.
        if (what == "Source") {
            instance.setClipFormat("Source", made ? kOfxImageComponentRGB : kOfxImageComponentRGBA).require(what);
            return greyed();
        }
        if (what == "fm_preset") {
            // Any mode but two-strip breaks the condition of fm_blend. The black and white mode is
            // a valid option, so the change itself succeeds.
            instance.set(what, made ? "FM_PRESET_BLACK_AND_WHITE" : "FM_PRESET_TWO_STRIP").require(what);
            return greyed();
        }
        // A switch greys at once, before its bracket closes.
        const bool baseline = !what.ends_with("_bypass") && what != "adv_use_timeline_aspect_ratio";
        // Gives the opposite of the baseline when the change is made and the baseline when it is
        // taken back. For gr_enable, made gives true != true, which is 0, and taken back gives 1;
        // for all_bypass they are 1 and 0. The value is written directly, and the bracket below
        // then reports it as a user's edit.
        instance.param(what).value = int{made != baseline};
        Names seen;
        // The greyed controls are read in the callback, while the bracket is still open. Reading
        // them after the call would also accept a plugin that updates the panel only at the end.
        instance.bracket(kOfxChangeUserEdited, {what}, [&] { seen = greyed(); }).require(what);
        return seen;
    }
};

// Goes through all 30 switches, the Source clip and the film-mode preset one at a time, each made
// and then taken back.
TEST_F(Enabling, EachSwitchGreysWhatTheTableSaysAndLeavesTheExemptControlsAlone) {
    Names valueParams, inTable = tableControls();
    for (const host::Param& param : instance.effect().params) {
        if (param.value) valueParams.insert(param.name);
    }
    // Must run before the exempt names are merged into inTable, as each of them would be found
    // there afterwards.
    for (const std::string& name : kExempt) EXPECT_FALSE(inTable.contains(name)) << name;
    inTable.insert(kExempt.begin(), kExempt.end());
    // Makes the table complete in both directions: a new value parameter has to be added to a row
    // or to kExempt, and a name that no longer exists has to be removed.
    ASSERT_EQ(inTable, valueParams) << "every value parameter is in the table or exempt";

    // Without a clean baseline each comparison below would fail for a reason that has nothing to
    // do with its change.
    ASSERT_THAT(greyed(), IsEmpty());
    std::vector<std::string> changes = kSwitches;
    changes.insert(changes.end(), {"Source", "fm_preset"});
    for (const std::string& what : changes) {
        EXPECT_TRUE(sameControls(change(what, true), greyedBy(what))) << what;
        // Taking the change back must enable everything again. The same instance serves for the
        // next change, so a control left greyed would show up there too.
        EXPECT_TRUE(sameControls(change(what, false), {})) << what;
    }

    // The host shows these as it pleases.
    for (const host::Param& param : instance.effect().params) {
        // Comes after all the changes, so it covers the whole run: for buttons, groups and exempt
        // parameters the plugin must not have written the enabled property even once.
        if (!param.value || kExempt.contains(param.name)) {
            EXPECT_FALSE(param.properties.at(kOfxParamPropEnabled).setByPlugin) << param.name;
        }
    }
}

// Combines two changes, which the table test makes only singly, and shows that the missing Source
// outweighs the bypass.
TEST_F(Enabling, WithoutAnRgbaSourceBypassAllGreysNoSwitch) {
    instance.set("all_bypass", true);
    EXPECT_FALSE(instance.enabled("film_look_enable"));
    EXPECT_FALSE(instance.enabled("spatial_bypass"));

    // The bypass is still on here, yet the switches it greyed must come back once the clip has no
    // components.
    instance.setClipFormat("Source", kOfxImageComponentNone);
    for (const char* name : {"film_look_enable", "shot_corrections_enable", "film_traits_enable", "charts_enable",
                             "film_look_bypass", "shot_corrections_bypass", "film_traits_bypass", "spatial_bypass"}) {
        EXPECT_TRUE(instance.enabled(name)) << name;
    }
    // The greyed set must be exactly that of a missing Source. It includes
    // adv_aspect_ratio_override, which the bypass does not grey.
    EXPECT_TRUE(sameControls(greyed(), greyedBy("Source")));

    instance.setClipFormat("Source", kOfxImageComponentRGBA);
    // The bypass takes effect again without being set a second time, so the clip change alone has
    // to refresh the panel.
    EXPECT_TRUE(sameControls(greyed(), greyedBy("all_bypass")));
}

// Covers the greying done when an instance is created, where no edit has yet told the plugin about
// a switch.
TEST_F(Enabling, AnInstanceStartsGreyedByItsStoredSwitches) {
    // A project in which Curves is on and the two-strip mode chosen while Film Traits is off.
    host::Effect stored = plugin.description(kOfxImageEffectContextFilter);
    // Changes the default in this copy of the description, which the new instance then opens with.
    // The name must exist, as the result of findParam is used at once.
    const auto store = [&](const char* name, Value value) {
        stored.findParam(name)->properties.find(kOfxParamPropDefault)->values[0] = std::move(value);
    };
    store("cu_enable", 1);
    store("fm_enable", 1);
    store("fm_preset", "FM_PRESET_TWO_STRIP");
    // Has to come after the stored values, since setting them on an open instance would test the
    // reaction to an edit instead.
    host::Instance opened(plugin, stored);

    // These depend on defaults as well as on the stored values: cu_preset needs Film Look to be on
    // besides cu_enable, and ic_enable needs the Look Checker on and the spatial tools not
    // bypassed.
    for (const char* name : {"cu_preset", "cu_blend", "film_traits_enable", "ic_enable"}) {
        EXPECT_TRUE(opened.enabled(name)) << name;
    }
    // Each is greyed for its own reason. Both film-mode controls have their tool on but their
    // section off, ht_strength waits for its tool, and the aspect ratio is held by the timeline
    // switch.
    for (const char* name :
         {"ht_strength", "fm_preset", "fm_blend", "fs_enable", "oc_blend", "adv_aspect_ratio_override"}) {
        EXPECT_FALSE(opened.enabled(name)) << name;
    }
    // The other two conditions of fm_blend, its tool and the two-strip mode, were stored as true,
    // so turning on the section is enough.
    opened.set("film_traits_enable", true);
    EXPECT_TRUE(opened.enabled("fm_blend"));
}

TEST_F(Enabling, AFilmModeThatNamesNoModeFailsOnlyWhereItIsRead) {
    // The trailing space makes the text differ from every mode. It is written directly into the
    // parameter, so the plugin first meets it when a later edit makes it read the mode.
    instance.param("fm_preset").value = "FM_PRESET_TWO_STRIP ";
    EXPECT_TRUE(instance.set("fm_enable", false).ok()) << "with film mode off its mode is not read";
    // Turning film mode on makes the mode matter for fm_blend, and the edit must answer with an
    // error instead of treating the unknown text as some other mode.
    EXPECT_EQ(instance.set("fm_enable", true).status, kOfxStatErrValue);
}

}  // namespace
}  // namespace vl::test

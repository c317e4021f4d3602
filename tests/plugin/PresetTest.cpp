// The preset pair of each tool that has presets.
#include "tests/plugin/LinkedPlugin.h"
#include "tests/tools/film_look/CurvesPresetTable.h"

namespace vl::test {
namespace {

using host::Value;
using testing::ElementsAre;
using testing::IsEmpty;

using Presets = LinkedPlugin;

TEST_F(Presets, SettingDefaultsMovesNoValueAndApplyingMovesThemAll) {
    struct Case {
        std::function<void(VLEffect&)> setDefaults, apply;
        size_t controlled;
        host::Instance::Edits some;
    };
#define PRESET(tool, ...)                                          \
    [](VLEffect& e) { e.set##tool##PresetDefaults(__VA_ARGS__); }, \
        [](VLEffect& e) { e.apply##tool##Preset(__VA_ARGS__); }
    const Case cases[] = {
        {PRESET(Curves, PRESET_2383_SOFTER),
         23,
         {{"cu_lum_highlights", -0.75},
          {"cu_lum_whites", -5.0},
          {"cu_lum_gamma", 0.65},
          {"cu_blue_whites", -0.8},
          {"cu_white_point", 10000.0}}},
        {PRESET(Curves, PRESET_5217),
         23,
         {{"cu_lum_undertones", -0.218},
          {"cu_green_gamma", 0.032},
          {"cu_blue_blacks", 0.1},
          {"cu_red_highlights", -0.126}}},
        {PRESET(Skin, SKIN_PRESET_DEFAULT_POP), 6, {{"st_rad_skin", 0.066}, {"st_pop_skin", 0.709}}},
        {PRESET(Sky, SKY_PRESET_NEUTRAL), 5, {{"sk_saturation", 1.0}, {"sk_depth", 0.0}}},
        {PRESET(Foliage, FOLIAGE_PRESET_NEUTRAL), 5, {{"fo_contrast", 1.0}, {"fo_hue", 0.0}}},
        {PRESET(FilmSat, FILM_SAT_PRESET_DEFAULT_POP),
         4,
         {{"fs_midtone_mid_sat_output", 1.15}, {"fs_shadow_max_sat_output", 1.0}}},
        {PRESET(Diffusion, DF_PRESET_HBM, DF_STRENGTH_QUARTER),
         20,
         {{"df_strength", "DF_STRENGTH_EIGHTH"}, {"df_scale_k", 0.63}, {"df_x_pos_3", 31.6}, {"df_y_pos_6", -9.05}}},
        {PRESET(LensEffects, LE_PRESET_S),
         9,
         {{"le_ellipse_shape", 1.4},
          {"le_chromatic_aberration", 0.25},
          {"le_chromatic_aberration_channel", "CHANNEL_R"}}},
        {PRESET(FilmMode, FM_PRESET_TWO_STRIP), 1, {{"fm_blend", 0.3}}},
    };
    for (const Case& preset : cases) {
        SCOPED_TRACE(preset.some[0].first);
        preset.setDefaults(effect());
        EXPECT_THAT(takePluginEdits(), IsEmpty());
        for (const auto& [name, value] : preset.some) EXPECT_EQ(instance.defaultValue(name), value) << name;

        host::Instance fresh(plugin);
        preset.apply(effectOf(fresh));
        for (const auto& [name, value] : preset.some) EXPECT_EQ(fresh.value(name), value) << name;
        preset.apply(effect());
        EXPECT_EQ(takePluginEdits().size(), preset.controlled);
    }
}

TEST_F(Presets, EachCurvesPresetSetsEveryControlledSliderToItsRowAndNothingElse) {
    for (const CurvesPreset& row : kCurvesPresets) {
        SCOPED_TRACE(instance.options("cu_preset").at(row.preset));
        const auto controlled = controlledValues(row);
        effect().setCurvesPresetDefaults(row.preset);
        for (const auto& [name, value] : controlled) EXPECT_EQ(instance.defaultValue(name), Value(value)) << name;

        effect().applyCurvesPreset(row.preset);
        EXPECT_EQ(takePluginEdits().size(), controlled.size());
        for (const auto& [name, value] : controlled) EXPECT_EQ(instance.value(name), Value(value)) << name;
        EXPECT_EQ(instance.defaultValue("cu_blend"), Value(1.0));
        EXPECT_EQ(instance.defaultValue("cu_draw_charts"), Value(false));
        EXPECT_EQ(instance.defaultValue("cu_enable"), Value(false));
    }
}

TEST_F(Presets, EveryOfferedPresetIdentifierNamesItsEnumerator) {
    const std::pair<const char*, std::function<int(const std::string&)>> choices[] = {
        {"cu_preset", str_to_curves_preset},
        {"st_preset", str_to_skin_preset},
        {"sk_preset", str_to_sky_preset},
        {"fo_preset", str_to_foliage_preset},
        {"fs_preset", str_to_film_sat_preset}};
    for (const auto& [name, convert] : choices) {
        int index = 0;
        for (const std::string& option : instance.options(name)) EXPECT_EQ(convert(option), index++) << option;
    }
}

TEST_F(Presets, AParameterChangedInTheSameBracketKeepsItsValueButGetsTheDefault) {
    ParamHandles handles;
    for (const ParamKey& key : kFilmSatTool.keys()) handles.fetch(effect(), key.identifier, key.kind);
    instance.set({{"fs_midtone_mid_sat_output", 0.5}, {"fs_saturation_cap", 0.5}});

    kFilmSatPresets.apply(handles, FILM_SAT_PRESET_DEFAULT_POP, {{"fs_midtone_mid_sat_output", true}});
    EXPECT_THAT(takePluginEdits(),
                ElementsAre("fs_shadow_max_sat_output", "fs_highlight_max_sat_output", "fs_saturation_cap"));
    EXPECT_EQ(instance.value("fs_saturation_cap"), Value(1.0));
    EXPECT_EQ(instance.value("fs_midtone_mid_sat_output"), Value(0.5));
    EXPECT_EQ(instance.defaultValue("fs_midtone_mid_sat_output"), Value(1.15));
}

TEST_F(Presets, APresetWithoutARowLeavesTheDefaults) {
    effect().setCurvesPresetDefaults(PRESET_3513);
    effect().applyCurvesPreset(static_cast<curves_preset_e>(10));
    EXPECT_EQ(instance.value("cu_lum_blacks"), Value(0.77));
}

TEST_F(Presets, ADiffusionFilterNarrowsTheStrengthsAndMayLackARow) {
    effect().setDiffusionPresetDefaults(DF_PRESET_FOG, DF_STRENGTH_DOUBLE);
    EXPECT_THAT(instance.options("df_strength"), ElementsAre("DF_STRENGTH_QUARTER", "DF_STRENGTH_DOUBLE"));
    EXPECT_THAT(instance.param("df_strength").properties.strings(kOfxParamPropChoiceOption), ElementsAre("1/4", "2"));
    EXPECT_EQ(instance.defaultValue("df_base_strength"), Value(2.66));

    effect().setDiffusionPresetDefaults(DF_PRESET_BPM, DF_STRENGTH_DOUBLE);
    EXPECT_THAT(instance.options("df_strength"),
                ElementsAre("DF_STRENGTH_EIGHTH", "DF_STRENGTH_QUARTER", "DF_STRENGTH_HALF"));
    EXPECT_EQ(instance.defaultValue("df_base_strength"), Value(1.0));
    EXPECT_EQ(instance.defaultValue("df_y_pos_0"), Value(-0.83)) << "still the fog's";
}

}  // namespace
}  // namespace vl::test

// The preset pair of each tool that has presets.
#include "tests/plugin/LinkedPlugin.h"
#include "tests/tools/film_look/CurvesPresetTable.h"

namespace vl::test {
namespace {

using Presets = LinkedPlugin;

TEST_F(Presets, SettingDefaultsMovesNoValueAndApplyingMovesThemAll) {
    // `some` samples a few parameters with their expected values, while `controlled` is the number
    // of parameters the preset writes in all.
    struct Case {
        std::function<void(VLEffect&)> setDefaults, apply;
        size_t controlled;
        host::Instance::Edits some;
    };
// Expands to two lambdas with a comma between them, which fill `setDefaults` and `apply` of a
// Case. PRESET(Sky, SKY_PRESET_NEUTRAL) calls setSkyPresetDefaults and applySkyPreset. The
// arguments are variadic because diffusion takes a strength besides its preset.
#define PRESET(tool, ...)                                          \
    [](VLEffect& e) { e.set##tool##PresetDefaults(__VA_ARGS__); }, \
        [](VLEffect& e) { e.apply##tool##Preset(__VA_ARGS__); }
    // Some counts can be checked against tests further down: the lens preset's 9 are the eight
    // columns of its table and the aberration channel, and diffusion's 20 are the nineteen
    // defaults read back for each filter and df_strength.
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
        {PRESET(Diffusion, DF_PRESET_HBM, DF_STRENGTH_EIGHTH),
         20,
         {{"df_strength", "DF_STRENGTH_EIGHTH"}, {"df_scale_k", 0.63}, {"df_x_pos_3", 31.6}, {"df_y_pos_6", -9.36}}},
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
        // Setting defaults must not touch a value, so no edit may have been recorded up to here.
        EXPECT_THAT(takePluginEdits(), IsEmpty());
        for (const auto& [name, value] : preset.some) EXPECT_EQ(instance.defaultValue(name), value) << name;

        // Inside a bracket of changes, where the plug-in applies its presets.
        const auto apply = [&](host::Instance& to) {
            to.bracket(kOfxChangeUserEdited, {"cs_primaries"}, [&] { preset.apply(effectOf(to)); });
        };
        // This instance never had its defaults set for the preset, so `apply` has to bring the
        // values itself and cannot lean on the call above.
        host::Instance fresh(plugin);
        apply(fresh);
        for (const auto& [name, value] : preset.some) EXPECT_EQ(fresh.value(name), value) << name;
        apply(instance);
        // `instance` lives on through all the cases. The count is right only because
        // takePluginEdits hands over the edits made since it was last called.
        EXPECT_EQ(takePluginEdits().size(), preset.controlled);
    }
}

TEST_F(Presets, EachCurvesPresetSetsEveryControlledSliderToItsRowAndNothingElse) {
    for (const CurvesPreset& row : kCurvesPresets) {
        // Uses the preset's number as an index into the options, which relies on both having the
        // same order.
        SCOPED_TRACE(instance.options("cu_preset").at(row.preset));
        const auto controlled = controlledValues(row);
        effect().setCurvesPresetDefaults(row.preset);
        for (const auto& [name, value] : controlled) EXPECT_EQ(instance.defaultValue(name), Value(value)) << name;

        effect().applyCurvesPreset(row.preset);
        // With as many edits as controlled values, and each of those values checked next, there is
        // no room for an edit to some other parameter.
        EXPECT_EQ(takePluginEdits().size(), controlled.size());
        for (const auto& [name, value] : controlled) EXPECT_EQ(instance.value(name), Value(value)) << name;
        // Blend, charts and enable belong to the tool but not to its presets, so their defaults
        // must be the same after every row.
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
        // The position of an option must equal its enumerator: the first has to convert to 0, the
        // second to 1 and so on. Reordering either side alone breaks this.
        for (const std::string& option : instance.options(name)) EXPECT_EQ(convert(option), index++) << option;
    }
}

TEST_F(Presets, AParameterChangedInTheSameBracketKeepsItsValueButGetsTheDefault) {
    ParamHandles handles;
    for (const ParamKey& key : kFilmSatTool.keys()) handles.fetch(effect(), key.identifier, key.kind);
    // Both values are moved off the preset's, but only the midtone is reported as changed in the
    // call below. That difference decides which of the two survives.
    instance.set({{"fs_midtone_mid_sat_output", 0.5}, {"fs_saturation_cap", 0.5}});

    kFilmSatPresets.apply(handles, FILM_SAT_PRESET_DEFAULT_POP, {{"fs_midtone_mid_sat_output", true}});
    // Three of the tool's four controlled parameters are written, in this order, and the midtone
    // is missing.
    EXPECT_THAT(takePluginEdits(),
                ElementsAre("fs_shadow_max_sat_output", "fs_highlight_max_sat_output", "fs_saturation_cap"));
    EXPECT_EQ(instance.value("fs_saturation_cap"), Value(1.0));
    EXPECT_EQ(instance.value("fs_midtone_mid_sat_output"), Value(0.5));
    // Being held back concerns the value only; the default still moves to the preset's 1.15.
    EXPECT_EQ(instance.defaultValue("fs_midtone_mid_sat_output"), Value(1.15));
}

TEST_F(Presets, APresetWithoutARowLeavesTheDefaults) {
    effect().setCurvesPresetDefaults(PRESET_3513);
    // The table has no row for 10, so this call must leave the value as it was.
    effect().applyCurvesPreset(static_cast<curves_preset_e>(10));
    EXPECT_EQ(instance.value("cu_lum_blacks"), Value(0.77));
}

TEST_F(Presets, ADiffusionFilterNarrowsTheStrengthsAndMayLackARow) {
    effect().setDiffusionPresetDefaults(DF_PRESET_FOG, DF_STRENGTH_DOUBLE);
    // Identifiers and labels are separate lists, and both have to shrink together for a choice to
    // show the right label.
    EXPECT_THAT(instance.options("df_strength"), ElementsAre("DF_STRENGTH_QUARTER", "DF_STRENGTH_DOUBLE"));
    EXPECT_THAT(instance.param("df_strength").properties.strings(kOfxParamPropChoiceOption), ElementsAre("1/4", "2"));
    EXPECT_EQ(instance.defaultValue("df_base_strength"), Value(2.66));

    // This filter has no row at double. The strengths offered and the base strength still change,
    // the latter to 1.0, but the curve keeps the defaults of the call before: df_y_pos_0 stays at
    // -0.83 and does not become this filter's -0.74.
    effect().setDiffusionPresetDefaults(DF_PRESET_BPM, DF_STRENGTH_DOUBLE);
    EXPECT_THAT(instance.options("df_strength"),
                ElementsAre("DF_STRENGTH_EIGHTH", "DF_STRENGTH_QUARTER", "DF_STRENGTH_HALF"));
    EXPECT_EQ(instance.defaultValue("df_base_strength"), Value(1.0));
    EXPECT_EQ(instance.defaultValue("df_y_pos_0"), Value(-0.83)) << "still the fog's";
}

using testing::ElementsAreArray;

// One pair of filter and strength. The seven entries of `y` go with the entries of `kFilterX` at
// the same index, which all filters share.
struct FilterRow {
    diffusion_preset_e preset;
    diffusion_strength_e strength;
    double baseStrength, scale;
    std::vector<double> y;
};

// clang-format off
const FilterRow kFilterRows[] = {
    {DF_PRESET_DEFAULT, DF_STRENGTH_EIGHTH,  0.12, 1.0,  {-1.8, -2.9, -3.5, -4.3, -5.4, -6.8, -8.9}},
    {DF_PRESET_DEFAULT, DF_STRENGTH_QUARTER, 0.25, 1.0,  {-1.8, -2.9, -3.5, -4.3, -5.4, -6.8, -8.9}},
    {DF_PRESET_DEFAULT, DF_STRENGTH_HALF,    0.5,  1.0,  {-1.8, -2.9, -3.5, -4.3, -5.4, -6.8, -8.9}},
    {DF_PRESET_DEFAULT, DF_STRENGTH_FULL,    1.0,  1.0,  {-1.8, -2.9, -3.5, -4.3, -5.4, -6.8, -8.9}},
    {DF_PRESET_DEFAULT, DF_STRENGTH_DOUBLE,  1.0,  1.0,  {-1.8, -2.9, -3.5, -4.3, -5.4, -6.8, -8.9}},
    {DF_PRESET_BPM,     DF_STRENGTH_EIGHTH,  0.54, 1.0,  {-0.74, -3.4, -3.7, -4.72, -5.99, -7.01, -7.97}},
    {DF_PRESET_BPM,     DF_STRENGTH_QUARTER, 1.0,  1.0,  {-0.74, -3.41, -3.72, -4.74, -6.18, -7.37, -8.52}},
    {DF_PRESET_BPM,     DF_STRENGTH_HALF,    1.25, 1.0,  {-1.26, -3.41, -3.72, -4.86, -6.29, -7.57, -8.36}},
    {DF_PRESET_FOG,     DF_STRENGTH_QUARTER, 2.0,  1.0,  {-0.855, -1.63, -2.67, -3.63, -4.92, -6.4, -9.0}},
    {DF_PRESET_FOG,     DF_STRENGTH_DOUBLE,  2.66, 1.0,  {-0.83, -1.29, -2.04, -3.26, -4.67, -6.35, -8.75}},
    {DF_PRESET_HBM,     DF_STRENGTH_EIGHTH,  0.72, 0.63, {-1.24, -4.03, -4.3, -5.42, -6.77, -7.73, -9.36}},
    {DF_PRESET_HBM,     DF_STRENGTH_QUARTER, 1.0,  0.63, {-1.24, -3.64, -4.08, -5.49, -6.77, -7.64, -9.05}},
};
// clang-format on
const double kFilterX[] = {0, 3.16, 10, 31.6, 100, 316, 1000};

TEST_F(Presets, EveryDiffusionFilterReadsBackAsItsTable) {
    for (const FilterRow& row : kFilterRows) {
        SCOPED_TRACE(testing::Message() << row.preset << ", " << row.strength);
        effect().setDiffusionPresetDefaults(row.preset, row.strength);
        EXPECT_EQ(instance.defaultValue("df_base_strength"), Value(row.baseStrength));
        EXPECT_EQ(instance.defaultValue("df_scale_k"), Value(row.scale));
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(instance.defaultValue("df_x_pos_" + std::to_string(i)), Value(kFilterX[i])) << i;
            EXPECT_EQ(instance.defaultValue("df_y_pos_" + std::to_string(i)), Value(row.y[i])) << i;
        }
        // These three are not columns of the table, because they come out the same for every
        // filter and strength.
        EXPECT_EQ(instance.defaultValue("df_overall_radius"), Value(1.0));
        EXPECT_EQ(instance.defaultValue("df_saturation_boost"), Value(1));
        EXPECT_EQ(instance.defaultValue("df_draw_falloff"), Value(0));
    }
}

TEST_F(Presets, EachFilterOffersItsOwnStrengthsAndNeverFull) {
    const std::tuple<diffusion_preset_e, std::vector<std::string>, std::vector<std::string>, const char*> filters[] = {
        {DF_PRESET_DEFAULT,
         {"DF_STRENGTH_EIGHTH", "DF_STRENGTH_QUARTER", "DF_STRENGTH_HALF"},
         {"1/8", "1/4", "1/2"},
         "DF_STRENGTH_QUARTER"},
        {DF_PRESET_BPM,
         {"DF_STRENGTH_EIGHTH", "DF_STRENGTH_QUARTER", "DF_STRENGTH_HALF"},
         {"1/8", "1/4", "1/2"},
         "DF_STRENGTH_QUARTER"},
        {DF_PRESET_FOG, {"DF_STRENGTH_QUARTER", "DF_STRENGTH_DOUBLE"}, {"1/4", "2"}, "DF_STRENGTH_QUARTER"},
        {DF_PRESET_HBM, {"DF_STRENGTH_EIGHTH", "DF_STRENGTH_QUARTER"}, {"1/8", "1/4"}, "DF_STRENGTH_EIGHTH"},
    };
    for (const auto& [preset, options, labels, strength] : filters) {
        // Every filter offers a quarter and none offers full. The results must be alike for both,
        // so the list and its default depend on the filter and not on the strength asked for: the
        // last filter defaults to an eighth even when asked for a quarter.
        for (const diffusion_strength_e asked : {DF_STRENGTH_QUARTER, DF_STRENGTH_FULL}) {
            effect().setDiffusionPresetDefaults(preset, asked);
            EXPECT_THAT(instance.options("df_strength"), ElementsAreArray(options)) << preset;
            EXPECT_THAT(instance.param("df_strength").properties.strings(kOfxParamPropChoiceOption),
                        ElementsAreArray(labels))
                << preset;
            EXPECT_EQ(instance.defaultValue("df_strength"), Value(strength)) << preset;
        }
    }
}

TEST_F(Presets, AFilterNotMadeInTheCurrentStrengthIsAppliedAtItsDefaultStrength) {
    // Fog is made in a quarter and a double only, so the half chosen here cannot be kept when the
    // filter changes.
    instance.set("df_strength", "DF_STRENGTH_HALF").require("a half");
    instance.set("df_preset", "DF_PRESET_FOG").require("fog");
    EXPECT_EQ(instance.value("df_strength"), Value("DF_STRENGTH_QUARTER"));
    EXPECT_EQ(instance.value("df_base_strength"), Value(2.0));
    // Tells the strengths apart: -0.855 is fog's quarter, while its double starts at -0.83.
    EXPECT_EQ(instance.value("df_y_pos_0"), Value(-0.855));
    EXPECT_EQ(instance.value("df_y_pos_6"), Value(-9.0));
    EXPECT_EQ(instance.defaultValue("df_y_pos_3"), Value(-3.63));
}

TEST_F(Presets, AFilterKeepsWhatTheSameBracketChanged) {
    // Set in a change of its own, before the filter is chosen, so it is not protected and the
    // preset may overwrite it.
    instance.set("df_y_pos_2", -1.0);
    // All three edits go into one bracket. The filter is applied with the other two counted as the
    // user's, so 3.5 and the half both stay although fog would set them otherwise.
    instance.set({{"df_preset", "DF_PRESET_FOG"}, {"df_base_strength", 3.5}, {"df_strength", "DF_STRENGTH_HALF"}});
    EXPECT_EQ(instance.value("df_base_strength"), Value(3.5));
    EXPECT_EQ(instance.value("df_strength"), Value("DF_STRENGTH_HALF")) << "chosen with the filter";
    EXPECT_EQ(instance.value("df_y_pos_2"), Value(-3.5)) << "the default filter's, as fog has no half";
    // Fog has no row at a half, so the default becomes 1.0 while the value keeps the user's 3.5.
    EXPECT_EQ(instance.defaultValue("df_base_strength"), Value(1.0));

    // Black Pro Mist is made at a half, but the strength is not the user's this time: it goes to the default, a
    // quarter.
    instance.set({{"df_preset", "DF_PRESET_BPM"}, {"df_base_strength", 3.5}});
    EXPECT_EQ(instance.value("df_strength"), Value("DF_STRENGTH_QUARTER"));
    EXPECT_EQ(instance.value("df_base_strength"), Value(3.5));
    // Shows that the quarter's row was used, as the half's starts at -1.26. The next value, -3.41,
    // is the same in both rows and could not tell them apart.
    EXPECT_EQ(instance.value("df_y_pos_0"), Value(-0.74));
    EXPECT_EQ(instance.value("df_y_pos_1"), Value(-3.41));
    EXPECT_EQ(instance.value("df_scale_k"), Value(1.0));
}

TEST_F(Presets, EveryLensPresetReadsBackAsItsTable) {
    // The order of the names must match the order of the numbers in each row below, since the two
    // are joined by index alone.
    const char* columns[] = {"le_protection_radius", "le_ellipse_shape",       "le_blur_angle",
                             "le_blur_thickness",    "le_vignette_intensity",  "le_vignette_radius",
                             "le_vignette_falloff",  "le_chromatic_aberration"};
    const std::pair<lens_effect_preset_e, std::vector<double>> rows[] = {
        {LE_PRESET_NONE, {0.25, 1.0, 2.0, 2.0, 0.0, 0.25, 0.75, 0.0}},
        {LE_PRESET_B, {0.0, 0.7, 3.0, 2.0, 0.5, 0.1, 0.75, 0.0}},
        {LE_PRESET_S, {0.0, 1.4, 3.0, 2.0, 1.0, 0.2, 1.0, 0.25}},
    };
    for (const auto& [preset, values] : rows) {
        effect().setLensEffectsPresetDefaults(preset);
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(instance.defaultValue(columns[i]), Value(values[i])) << preset << ", " << columns[i];
        }
        // The channel is a choice and not a number, so it is checked apart from the table. All
        // three presets give red.
        EXPECT_EQ(instance.defaultValue("le_chromatic_aberration_channel"), Value("CHANNEL_R")) << preset;
    }
    // The rows set this default to 2.0 and 3.0 and never to 1.0, so a value that had followed its
    // default would show here.
    EXPECT_EQ(instance.value("le_blur_angle"), Value(1.0)) << "the catalogue's, until a preset is applied";
}

}  // namespace
}  // namespace vl::test

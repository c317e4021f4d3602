// The preset tables of film saturation and film mode, read back through the host after each preset.
#include "tests/plugin/LinkedPlugin.h"

namespace vl::test {
namespace {

using FilmTraitsPresets = LinkedPlugin;

TEST_F(FilmTraitsPresets, FilmSaturationDefaultsAndValuesFollowItsTable) {
    const char* const columns[] = {"fs_midtone_mid_sat_output", "fs_shadow_max_sat_output",
                                   "fs_highlight_max_sat_output", "fs_saturation_cap"};
    const std::pair<film_sat_preset_e, std::array<double, 4>> table[] = {
        {FILM_SAT_PRESET_NEUTRAL, {1.0, 1.0, 1.0, 1.0}},
        {FILM_SAT_PRESET_DEFAULT_POP, {1.15, 1.0, 1.0, 1.0}},
    };
    for (const auto& [preset, row] : table) {
        SCOPED_TRACE(preset);
        instance.set({{"fs_midtone_mid_sat_output", 0.5}, {"fs_saturation_cap", 0.25}});
        effect().setFilmSatPresetDefaults(preset);
        for (size_t i = 0; i < row.size(); ++i)
            EXPECT_EQ(instance.defaultValue(columns[i]), Value(row[i])) << columns[i];
        EXPECT_EQ(instance.value("fs_midtone_mid_sat_output"), Value(0.5)) << "only the defaults move";

        effect().applyFilmSatPreset(preset);
        for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(instance.value(columns[i]), Value(row[i])) << columns[i];
    }
}

TEST_F(FilmTraitsPresets, FilmModeSetsTheBlendOfEachMode) {
    const std::pair<film_mode_preset_e, double> table[] = {
        {FM_PRESET_TWO_STRIP, 0.3}, {FM_PRESET_BLACK_AND_WHITE, 1.0},
        {FM_PRESET_TWO_STRIP, 0.3}, {FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC, 1.0},
        {FM_PRESET_TWO_STRIP, 0.3}, {FM_PRESET_NONE, 1.0},
    };
    for (const auto& [preset, blend] : table) {
        SCOPED_TRACE(preset);
        instance.set("fm_blend", 0.6);
        effect().setFilmModePresetDefaults(preset);
        EXPECT_EQ(instance.defaultValue("fm_blend"), Value(blend));
        EXPECT_EQ(instance.value("fm_blend"), Value(0.6));
        effect().applyFilmModePreset(preset);
        EXPECT_EQ(instance.value("fm_blend"), Value(blend));
    }
}

// Every film mode and film saturation preset has a row, and no other value of their enums exists in C++ (a cast to one
// is undefined); a preset without a row is the curves tests' case.
TEST_F(FilmTraitsPresets, ABlendChangedInTheSameBracketKeepsItsValue) {
    ParamHandles handles;
    handles.fetch(effect(), "fm_blend", ParamKind::Double);
    instance.set("fm_blend", 0.8);
    kFilmModePresets.apply(handles, FM_PRESET_TWO_STRIP, {{"fm_blend", true}});
    EXPECT_EQ(instance.value("fm_blend"), Value(0.8));
    EXPECT_EQ(instance.defaultValue("fm_blend"), Value(0.3));
}

TEST_F(FilmTraitsPresets, EveryOfferedModeAndHuePositionNamesItsEnumeratorAndNoOtherTextDoes) {
    const std::pair<const char*, std::function<int(const std::string&)>> choices[] = {
        {"fm_preset", str_to_film_mode_preset}, {"fd_hue_positions", str_to_hue_positions}};
    for (const auto& [name, convert] : choices) {
        int index = 0;
        for (const std::string& option : instance.options(name)) EXPECT_EQ(convert(option), index++) << option;

        // A stored project can hold any text; the render that reads it fails.
        const Value before = instance.value(name);
        instance.set({{"fm_enable", true}, {name, instance.options(name).back() + " "}});
        EXPECT_EQ(statusOf([&] { render(); }), kOfxStatErrValue) << name;
        instance.set(name, before);
    }
}

}  // namespace
}  // namespace vl::test

// The preset tables of skin, sky and foliage, read back through the host after each preset.
#include "tests/plugin/LinkedPlugin.h"

namespace vl::test {
namespace {

using ShotCorrectionPresets = LinkedPlugin;

struct PresetRow {
    std::function<void(VLEffect&)> setDefaults, apply;
    std::vector<double> values;
};

#define PRESET_PAIR(tool, preset) \
    [](VLEffect& e) { e.set##tool##PresetDefaults(preset); }, [](VLEffect& e) { e.apply##tool##Preset(preset); }

TEST_F(ShotCorrectionPresets, DefaultsAndValuesFollowTheirTables) {
    const std::pair<std::vector<const char*>, std::vector<PresetRow>> tables[] = {
        {{"st_rad_skin", "st_rosy_skin", "st_even_skin", "st_sat_skin", "st_pop_skin", "st_rot_skin"},
         {{PRESET_PAIR(Skin, SKIN_PRESET_DEFAULT_POP), {0.066, 0.271, 0.733, 1.0, 0.709, 0}},
          {PRESET_PAIR(Skin, SKIN_PRESET_NEUTRAL), {0, 0, 0, 1.0, 0, 0}}}},
        {{"sk_exposure", "sk_saturation", "sk_depth", "sk_hue", "sk_contrast"},
         {{PRESET_PAIR(Sky, SKY_PRESET_NEUTRAL), {0, 1.0, 0, 0, 1.0}}}},
        {{"fo_exposure", "fo_saturation", "fo_depth", "fo_hue", "fo_contrast"},
         {{PRESET_PAIR(Foliage, FOLIAGE_PRESET_NEUTRAL), {0, 1.0, 0, 0, 1.0}}}},
    };
    // Neither the aim of sky and foliage nor any blend is the presets' to move.
    const char* const untouched[] = {"st_blend", "sk_target_hue", "sk_target_saturation", "sk_falloff",
                                     "sk_blend", "fo_target_hue", "fo_target_saturation", "fo_falloff",
                                     "fo_blend"};
    std::vector<Value> before;
    for (const char* name : untouched) {
        instance.set(name, 0.5);
        before.push_back(instance.defaultValue(name));
    }
    for (const auto& [columns, rows] : tables) {
        for (const PresetRow& row : rows) {
            SCOPED_TRACE(columns[0]);
            for (const char* name : columns) instance.set(name, 1.25);
            row.setDefaults(effect());
            for (size_t i = 0; i < columns.size(); ++i) {
                EXPECT_EQ(instance.defaultValue(columns[i]), Value(row.values[i])) << columns[i];
                EXPECT_EQ(instance.value(columns[i]), Value(1.25)) << "only the defaults move";
            }
            row.apply(effect());
            for (size_t i = 0; i < columns.size(); ++i)
                EXPECT_EQ(instance.value(columns[i]), Value(row.values[i])) << columns[i];
        }
    }
    for (size_t i = 0; i < std::size(untouched); ++i) {
        EXPECT_EQ(instance.defaultValue(untouched[i]), before[i]) << untouched[i];
        EXPECT_EQ(instance.value(untouched[i]), Value(0.5)) << untouched[i];
    }
}

// Every skin, sky and foliage preset has a row, and no other value of their enums exists in C++ (a cast to one is
// undefined); a preset without a row is the curves tests' case.
TEST_F(ShotCorrectionPresets, ASkinPresetLeavesTheSkyAndFoliageDefaults) {
    effect().setSkinPresetDefaults(SKIN_PRESET_DEFAULT_POP);
    EXPECT_EQ(instance.defaultValue("st_pop_skin"), Value(0.709));
    EXPECT_EQ(instance.defaultValue("sk_saturation"), Value(1.0));
    EXPECT_EQ(instance.defaultValue("fo_contrast"), Value(1.0));
}

}  // namespace
}  // namespace vl::test

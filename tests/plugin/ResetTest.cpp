// The reset buttons: each tool back to the defaults of its current preset, its switch left alone.
#include "tests/plugin/ToolList.h"

namespace vl::test {
namespace {

using Resets = LinkedPlugin;

TEST_F(Resets, EachButtonSetsItsToolToTheDefaultsInForceButNotItsSwitch) {
    for (const ToolFacts& tool : kToolList) {
        SCOPED_TRACE(tool.prefix);
        const std::string enable = tool.prefix + "enable";
        std::map<std::string, Value> defaults;
        for (const std::string& name : disturb(instance, tool.prefix)) defaults[name] = instance.defaultValue(name);
        const Value switchedTo = instance.value(enable);

        instance.press(tool.prefix + "reset").require("resetting");
        defaults.erase(enable);
        for (const auto& [name, value] : defaults) EXPECT_EQ(instance.value(name), value) << name;
        EXPECT_EQ(instance.value(enable), switchedTo);
    }
}

TEST_F(Resets, APresetsValuesAreWhatAResetTakes) {
    // A fresh instance shows the catalogue's values, while its defaults are already those of its presets.
    instance.press("le_reset");
    EXPECT_EQ(instance.value("le_blur_angle"), Value(2.0));
    instance.press("df_reset");
    EXPECT_EQ(instance.value("df_base_strength"), Value(0.25));
    EXPECT_EQ(instance.value("df_y_pos_0"), Value(-1.8));
    EXPECT_EQ(instance.value("df_y_pos_6"), Value(-8.9));

    // The preset goes back to its declared default, the sliders to the values of the one in force, and its
    // application as the bracket closes moves only the defaults.
    instance.set("cu_preset", "PRESET_2383");
    instance.set({{"cu_lum_blacks", 0.5}, {"cu_red_whites", 0.5}});
    instance.press("cu_reset");
    EXPECT_EQ(instance.value("cu_preset"), Value("PRESET_NEUTRAL"));
    const std::pair<const char*, double> kodak2383[] = {
        {"cu_lum_blacks", 0.919}, {"cu_lum_whites", -2.72}, {"cu_red_whites", 0.71}, {"cu_blue_whites", -0.8}};
    for (const auto& [name, value] : kodak2383) {
        EXPECT_EQ(instance.value(name), Value(value)) << name;
    }
    EXPECT_EQ(instance.defaultValue("cu_lum_blacks"), Value(0.0));
    EXPECT_EQ(instance.defaultValue("cu_red_whites"), Value(0.0));
}

TEST_F(Resets, TheBypassResetLeavesTheSpatialBypass) {
    const char* const resetOnes[] = {"all_bypass", "shot_corrections_bypass", "film_look_bypass", "film_traits_bypass",
                                     "charts_bypass"};
    host::Instance::Edits allOn{{"spatial_bypass", true}};
    for (const char* name : resetOnes) allOn.emplace_back(name, true);
    instance.set(allOn);

    instance.press("bypass_reset");
    for (const char* name : resetOnes) EXPECT_EQ(instance.value(name), Value(0)) << name;
    EXPECT_EQ(instance.value("spatial_bypass"), Value(1));
    EXPECT_TRUE(instance.enabled("cu_enable")) << "the switches' greying follows";
}

TEST_F(Resets, ALookLoadResetsTheSwitchTooAndAnUnknownButtonNothing) {
    instance.set({{"cu_enable", true}, {"cu_lum_blacks", 0.5}, {"ht_enable", true}});
    instance.bracket(kOfxChangeUserEdited, {"cs_primaries"}, [&] {
        effect().resetParams("cu_reset", true);
        effect().resetParams("ht_rest", true);
        effect().resetParams("ht_", true);
    });
    EXPECT_EQ(instance.value("cu_enable"), Value(0));
    EXPECT_EQ(instance.value("cu_lum_blacks"), Value(0.0));
    EXPECT_EQ(instance.value("ht_enable"), Value(1));
}

}  // namespace
}  // namespace vl::test

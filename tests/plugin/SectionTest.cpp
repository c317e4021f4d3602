// The tools' JSON sections.
#include "tests/plugin/ToolList.h"

namespace vl::test {
namespace {

using Sections = LinkedPlugin;

// Lower-case struct fields that a paste is not expected to set. They are full names, to be
// compared with a tool's prefix and field joined.
const std::set<std::string> kDisplaySwitches{"cu_draw_charts", "fd_draw_density_chart", "fd_draw_smoothness_chart"};

/// Moves every value parameter with the prefix off its default, within its range, and returns the members that should
/// say so.
json disturb(host::Instance& instance, const std::string& prefix) {
    json members;
    for (const host::Param& param : instance.effect().params) {
        // Parameters without a value, such as buttons, have nothing to write to a section.
        if (!param.value || !param.name.starts_with(prefix)) continue;
        // The section's key for this one parameter differs from the parameter's name. The entry is
        // created here, before a value is chosen, so the size used below already counts it.
        json& member = members[param.name == "le_chromatic_aberration" ? "le_chromatic_aberration_amount" : param.name];
        // Sets the parameter and records the same value, so that the returned members and the
        // instance agree.
        const auto choose = [&](auto value) {
            instance.set(param.name, value);
            member = value;
        };
        if (param.type() == kOfxParamTypeDouble) {
            const auto min = param.properties.get<double>(kOfxParamPropMin);
            const auto max = param.properties.get<double>(kOfxParamPropMax);
            // Spreads the sliders over their ranges so that neighbours differ and a mix-up between
            // two fields is noticed. The first member lands at 0.718 of its range, the second at
            // 0.336; from -1.5 to 1.5 the first would be 0.654.
            choose(min + (max - min) * std::fmod(0.1 + members.size() * 0.618, 1.0));
        }
        // A fixed value, so an integer parameter has to allow 5 and must not have it as its
        // default.
        if (param.type() == kOfxParamTypeInteger) choose(5);
        if (param.type() == kOfxParamTypeBoolean) choose(!std::get<int>(*param.value));
        if (param.type() == kOfxParamTypeStrChoice) {
            const auto options = instance.options(param.name);
            // Takes the last option, or the first if the last is already chosen. A choice with a
            // single option would stay where it is.
            choose(Value(options.back()) == *param.value ? options.front() : options.back());
        }
    }
    return members;
}

TEST_F(Sections, EachToolWritesAllItsValuesAndReadsThemBackInOrder) {
    // This instance is disturbed and written out, while the fixture's own starts from its defaults
    // and receives the paste. Matching values can therefore only have come through the text.
    host::Instance original(plugin);
    for (const ToolFacts& tool : kToolList) {
        SCOPED_TRACE(tool.sectionKey);
        const json members = disturb(original, tool.prefix);
        const std::string text = (effectOf(original).*tool.write)().dump(4);
        EXPECT_EQ(text, (json{{tool.sectionKey, members}}.dump(4)));

        // The order is the struct's, after a preset that has no field; only diffusion's base strength comes earlier.
        std::vector<std::string> order;
        // The expected order is built from the tool's list of struct fields, skipping names that
        // do not start with a lower-case letter.
        for (const std::string& field : splitText(tool.fields, ' ')) {
            if (std::islower(field[0]) && !kDisplaySwitches.contains(tool.prefix + field))
                order.push_back(tool.prefix + field);
        }
        const std::string preset = tool.prefix + "preset";
        // Put in front only where the section has a preset and the struct's list does not already
        // name it.
        if (members.contains(preset) && std::ranges::count(order, preset) == 0) order.insert(order.begin(), preset);
        // Moves the third of the last four names ahead of the two before it and leaves the last in
        // place: a b c d becomes c a b d.
        if (tool.prefix == "df_") std::rotate(order.end() - 4, order.end() - 2, order.end() - 1);

        desktop.clipboard = json::parse(text);
        instance.press(tool.prefix + "paste").require("pasting");
        // Comparing the whole list catches a parameter that is set twice, left out or set out of
        // turn.
        EXPECT_EQ(takePluginEdits(), order);
        for (const std::string& name : order) EXPECT_EQ(instance.value(name), original.value(name)) << name;
    }
}

TEST_F(Sections, OnlyTheMembersPresentAreSet) {
    // Documents that are no object, sections that are empty or no object, unknown members and
    // another tool's section are passed over without an error and without an edit.
    for (const char* text :
         {"null", "[1]", R"("curves")", "{}", R"({"curves": {}})", R"({"curves": 3})",
          R"({"curves": {"cu_other": 1, "ht_blend": 0}})", R"({"highlightTone": {"ht_blend": 0}})"}) {
        effect().updateCurvesFromJson(json::parse(text));
        EXPECT_THAT(takePluginEdits(), IsEmpty()) << text;
    }
    // The parameter's own name is not the section's key for the aberration amount, so that member
    // is ignored and the angle beside it is still set.
    effect().updateLensEffectsFromJson(
        json::parse(R"({"lensEffects": {"le_chromatic_aberration": 0.3, "le_blur_angle": 4}})"));
    EXPECT_THAT(takePluginEdits(), ElementsAre("le_blur_angle"));
    EXPECT_EQ(instance.value("le_blur_angle"), Value(4.0));
}

TEST_F(Sections, TheIntegerTakesAnyNumberOrABoolean) {
    // 7.9 loses its fraction and is not rounded to 8. False counts as 0 and, like -0.5, ends at
    // the lowest step, 1.
    for (const auto& [member, steps] : {std::pair<json, int>{7.9, 7}, {-0.5, 1}, {true, 1}, {false, 1}}) {
        effect().updateInputChartFromJson({{"inputCharts", {{"ic_num_exposure_steps", member}}}});
        EXPECT_EQ(instance.value("ic_num_exposure_steps"), Value(steps)) << member;
    }
}

// The steps run from 1 to 32 and the red density from -1.5 to 1.5.
TEST_F(Sections, ANumberBeyondItsRangeIsHeldAtTheRangesEnd) {
    // The limit has to be applied before the number is narrowed to an int. Wrapped to 32 bits,
    // -4000000000 would become 294967296 and end at 32 instead of 1.
    const std::tuple<const char*, json, Value> cases[] = {
        {"ic_num_exposure_steps", 33, Value(32)},
        {"ic_num_exposure_steps", 32.99, Value(32)},
        {"ic_num_exposure_steps", 0, Value(1)},
        {"ic_num_exposure_steps", -4000000000LL, Value(1)},
        {"ic_num_exposure_steps", 1e300, Value(32)},
        {"ic_num_exposure_steps", std::numeric_limits<std::uint64_t>::max(), Value(32)},
        {"fd_red_density", 1.5000001, Value(1.5)},
        {"fd_red_density", -1e308, Value(-1.5)},
        {"fd_red_density", std::numeric_limits<std::int64_t>::min(), Value(-1.5)},
        {"fd_red_density", -1.5, Value(-1.5)},
    };
    for (const auto& [key, member, expected] : cases) {
        // The key's first letter tells which section, and so which update method, the case belongs
        // to.
        if (key[0] == 'i') effect().updateInputChartFromJson({{"inputCharts", {{key, member}}}});
        if (key[0] == 'f') effect().updateFilmDensityFromJson({{"filmDensity", {{key, member}}}});
        EXPECT_EQ(instance.value(key), expected) << key << " " << member;
    }
}

TEST_F(Sections, ABadMemberRefusesTheWholeSection) {
    // The messages are matched as parts of the full text; those that begin with filmDensity also
    // pin down that the section is named before the member.
    const std::tuple<const char*, json, const char*> cases[] = {
        {"fd_blend", true, "filmDensity: fd_blend: type must be number, but is boolean"},
        {"fd_blend", "1", "type must be number, but is string"},
        {"fd_blend", json::array({0.5}), "type must be number, but is array"},
        {"fd_blend", std::numeric_limits<double>::quiet_NaN(), "fd_blend: not a finite number"},
        {"fd_blend", -std::numeric_limits<double>::infinity(), "fd_blend: not a finite number"},
        {"fd_enable", 1, "filmDensity: fd_enable: type must be boolean, but is number"},
        {"fd_enable", json::object(), "type must be boolean, but is object"},
        {"fd_hue_positions", nullptr, "fd_hue_positions: type must be string, but is null"},
        {"fd_hue_positions", "uniform_rgbcmy", "fd_hue_positions: unknown option identifier 'uniform_rgbcmy'"},
        {"fd_hue_positions", "UNIFORM_RGBCMY ", "unknown option identifier"},
        {"fd_hue_positions", "", "unknown option identifier"},
    };
    // Keeps its initial values, for comparison with the instance that was given the bad sections.
    host::Instance untouched(plugin);
    for (const auto& [key, member, message] : cases) {
        // Members on both sides of the bad one, in the table's order.
        json document{{"filmDensity", {{"fd_global_density", 1}, {"fd_red_density", 1}, {"fd_enable", true}}}};
        // Replaces the valid fd_enable in the cases about that switch and adds a fourth member in
        // the others.
        document["filmDensity"][key] = member;
        EXPECT_THAT([&] { effect().updateFilmDensityFromJson(document); },
                    ThrowsMessage<SectionError>(HasSubstr(message)));
        // No edit at all, not even of the valid members, so the whole section has to be checked
        // before the first parameter is set.
        EXPECT_THAT(takePluginEdits(), IsEmpty()) << message;
        for (const char* name : {"fd_global_density", "fd_red_density", "fd_enable", key}) {
            EXPECT_EQ(instance.value(name), untouched.value(name)) << message;
        }
    }
    EXPECT_NO_THROW(render());
}

TEST_F(Sections, AnEnumeratorIsAcceptedEvenIfAPresetNarrowedTheChoice) {
    // Narrows the strengths on offer to those of this preset, so the strength set next need not be
    // among them.
    effect().setDiffusionPresetDefaults(DF_PRESET_HBM, DF_STRENGTH_EIGHTH);
    effect().updateDiffusionFromJson({{"diffusion", {{"df_strength", "DF_STRENGTH_FULL"}}}});
    // Looks at the struct that the render receives, to show that the value gets through to there
    // and is not just stored in the parameter.
    EXPECT_EQ(render().params<df_params_t>(20).strength, DF_STRENGTH_FULL);
}

TEST_F(Sections, AnEnumeratorThatTheCatalogueNeverOffersIsRefused) {
    // Unlike the strength in the test before, this option is missing from the choice's full list
    // and not merely from a preset's selection, so it counts as unknown.
    const json section = {{"lensEffects", {{"le_chromatic_aberration_channel", "CHANNEL_RGBA"}}}};
    EXPECT_THAT([&] { effect().updateLensEffectsFromJson(section); },
                ThrowsMessage<SectionError>(HasSubstr("le_chromatic_aberration_channel")));
    EXPECT_THAT(takePluginEdits(), IsEmpty());
    EXPECT_EQ(instance.value("le_chromatic_aberration_channel"), Value("CHANNEL_R"));
}

}  // namespace
}  // namespace vl::test

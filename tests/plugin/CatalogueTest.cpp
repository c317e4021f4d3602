// What a host sees when it loads the bundle, describes it and makes instances.
#include "host/Describe.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using nlohmann::json;

/// A line of expected_parameters.tsv. For a group, the default is its open state.
struct ExpectedRow {
    // Needs eleven cells, since at() throws on a missing one; a column that does not apply must
    // still be there as an empty cell.
    explicit ExpectedRow(const std::vector<std::string>& cells)
        : name(cells.at(0)),
          kind(cells.at(1)),
          parent(cells.at(2)),
          label(cells.at(3)),
          defaultValue(cells.at(4)),
          minimum(cells.at(5)),
          maximum(cells.at(6)),
          increment(cells.at(7)),
          options(cells.at(8)),
          hidden(cells.at(9)),
          hint(cells.at(10)) {}

    // Everything stays text, because which cells hold numbers depends on the kind; descriptionOf
    // converts them where they apply.
    std::string name, kind, parent, label, defaultValue, minimum, maximum, increment, options, hidden, hint;
};

std::vector<ExpectedRow> expectedRows() {
    std::vector<ExpectedRow> rows;
    for (const std::string& line : splitText(readText(EXPECTED_PARAMETERS), '\n'))
        rows.emplace_back(splitText(line, '\t'));
    // The first line describes no parameter. It has already been through ExpectedRow, though, so
    // it needs its eleven cells as well.
    rows.erase(rows.begin());
    return rows;
}

/// All that the plug-in may set for a row, and nothing else.
json descriptionOf(const ExpectedRow& row) {
    // Maps the kinds of the table to the ends of OFX type names: "choice" becomes
    // OfxParamTypeStrChoice. An unknown kind throws at the lookup below.
    const std::map<std::string, std::string> types{{"double", "Double"},     {"integer", "Integer"},
                                                   {"boolean", "Boolean"},   {"choice", "StrChoice"},
                                                   {"button", "PushButton"}, {"group", "Group"}};
    json p{{"OfxPropLabel", row.label},
           {"OfxPropShortLabel", row.label},
           {"OfxPropLongLabel", row.label},
           {"OfxParamPropHint", row.hint}};
    // The result is compared for equality as a whole, so a property that does not apply has to be
    // left out, not set to an empty value. A row at the top level therefore gets no parent at all.
    if (!row.parent.empty()) p["OfxParamPropParent"] = row.parent;
    if (!row.hidden.empty()) p["OfxParamPropSecret"] = 1;
    if (row.kind != "group" && row.kind != "button") p["OfxParamPropCanUndo"] = 1;
    // Three cases: "not set" leaves the property out, "open" gives 1, and any other text gives 0.
    if (row.kind == "group" && row.defaultValue != "not set")
        p["OfxParamPropGroupOpen"] = int{row.defaultValue == "open"};
    if (row.kind == "boolean") p["OfxParamPropDefault"] = int{row.defaultValue == "true"};
    if (row.kind == "double" || row.kind == "integer") {
        p["OfxParamPropScriptName"] = row.name;
        // Integers are converted to double as well; the JSON library compares numbers by value, so
        // 1 and 1.0 are equal.
        p["OfxParamPropDefault"] = std::stod(row.defaultValue);
        // The range shown on the slider is expected to be the same as the range allowed.
        p["OfxParamPropMin"] = p["OfxParamPropDisplayMin"] = std::stod(row.minimum);
        p["OfxParamPropMax"] = p["OfxParamPropDisplayMax"] = std::stod(row.maximum);
    }
    if (row.kind == "double") {
        p["OfxParamPropIncrement"] = std::stod(row.increment);
        p["OfxParamPropDoubleType"] = "OfxParamDoubleTypeScale";
    }
    if (row.kind == "choice") p["OfxParamPropDefault"] = row.defaultValue;
    // The cell "A=First;B=Second" gives the enum values A and B and the labels First and Second,
    // paired by position. The first push_back turns the missing property into an array, so a row
    // without options gets neither property.
    for (const std::string& option : splitText(row.options, ';')) {
        p["OfxParamPropChoiceEnum"].push_back(splitText(option, '=').at(0));
        p["OfxParamPropChoiceOption"].push_back(splitText(option, '=').at(1));
    }
    return {{"name", row.name}, {"type", "OfxParamType" + types.at(row.kind)}, {"properties", p}};
}

// The members are built in the order they are declared, each from the one before: the entries of
// the bundle, the plug-in from the first entry, and its description in the filter context. An
// empty bundle already throws at at(0).
struct Catalogue : testing::Test {
    const std::vector<host::PluginEntry> entries = host::openBundle(VIRELOOM_BUNDLE);
    host::Plugin plugin{entries.at(0)};
    const json description = describeAsJson(plugin, kOfxImageEffectContextFilter);
};

TEST_F(Catalogue, TheBundleHoldsOneEffectThatIsTheSameInBothContexts) {
    EXPECT_EQ(entries.size(), 1u);
    json withoutParameters = description;
    // The parameters are too many to write out here; the tests below compare them with the table.
    withoutParameters.erase("parameters");
    EXPECT_EQ(withoutParameters, json::parse(R"({
        "identifier": "com.vl.vire-loom", "versionMajor": 1, "versionMinor": 6,
        "properties": {
            "OfxPropLabel": "Vireloom 1.6.6", "OfxPropShortLabel": "Vireloom 1.6.6",
            "OfxPropLongLabel": "Vireloom 1.6.6",
            "OfxImageEffectPluginPropGrouping": "Vireloom",
            "OfxPropPluginDescription": "Vireloom Look Development Tools",
            "OfxImageEffectPropSupportedContexts": ["OfxImageEffectContextFilter", "OfxImageEffectContextGeneral"],
            "OfxImageEffectPropSupportedPixelDepths": ["OfxBitDepthFloat"],
            "OfxImageEffectPluginPropSingleInstance": 0,
            "OfxImageEffectPluginPropHostFrameThreading": 0,
            "OfxImageEffectPropSupportsMultiResolution": 0,
            "OfxImageEffectPropSupportsTiles": 0,
            "OfxImageEffectPropTemporalClipAccess": 0,
            "OfxImageEffectPluginPropFieldRenderTwiceAlways": 0,
            "OfxImageEffectPropSupportsMultipleClipPARs": 0,
            "OfxImageEffectPropOpenCLRenderSupported": "true",
            "OfxImageEffectPropMetalRenderSupported": "true",
            "OfxImageEffectPropNoSpatialAwareness": "true"},
        "clips": [
            {"name": "Source", "properties": {
                "OfxImageEffectPropSupportedComponents": ["OfxImageComponentRGBA"],
                "OfxImageEffectPropTemporalClipAccess": 0, "OfxImageEffectPropSupportsTiles": 0,
                "OfxImageClipPropIsMask": 0}},
            {"name": "Output", "properties": {
                "OfxImageEffectPropSupportedComponents": ["OfxImageComponentRGBA", "OfxImageComponentAlpha"],
                "OfxImageEffectPropSupportsTiles": 0}}]})"));
    // Compares the full description, parameters included, so the general context needs no tests of
    // its own for them.
    EXPECT_EQ(json(describeAsJson(plugin, kOfxImageEffectContextGeneral)), description);
}

TEST_F(Catalogue, HasItsCounts) {
    std::map<std::string, int> counts;
    for (const json& param : description["parameters"]) {
        ++counts[param["type"]];
        // Adds 1 for a hidden parameter and 0 where the property is absent. Hidden ones are also
        // counted under their type.
        counts["hidden"] += param["properties"].value("OfxParamPropSecret", 0);
    }
    // The map must match exactly, so a type that is not listed fails too. Doubles, booleans,
    // choices and the integer make 146 + 43 + 20 + 1 = 210, the number of values that an instance
    // needs further down.
    const std::map<std::string, int> expected{{kOfxParamTypeDouble, 146},    {kOfxParamTypeBoolean, 43},
                                              {kOfxParamTypeStrChoice, 20},  {kOfxParamTypeInteger, 1},
                                              {kOfxParamTypePushButton, 66}, {kOfxParamTypeGroup, 46},
                                              {kOfxParamTypePage, 1},        {"hidden", 17}};
    EXPECT_EQ(counts, expected);
}

TEST_F(Catalogue, EveryControlIsAsListedAndOnThePageInOrder) {
    const std::vector<ExpectedRow> rows = expectedRows();
    const json& parameters = description["parameters"];
    // The page comes first and the rows follow it, which is why the index below is shifted by one.
    // The test stops here on a wrong count, before it would read past the end.
    ASSERT_EQ(parameters.size(), 1 + rows.size());

    std::vector<std::string> onPage;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(parameters[1 + i], descriptionOf(rows[i]));
        // Groups are left off the page, except for these two.
        if (rows[i].kind != "group" || rows[i].name == "bypass" || rows[i].name == "advanced")
            onPage.push_back(rows[i].name);
    }
    // The rows without groups are 146 + 43 + 20 + 1 + 66 = 276, and the two groups that are listed
    // make 278.
    EXPECT_EQ(onPage.size(), 278u);
    EXPECT_EQ(
        parameters[0],
        (json{{"name", "Controls"}, {"type", kOfxParamTypePage}, {"properties", {{kOfxParamPropPageChild, onPage}}}}));
}

TEST_F(Catalogue, AnInstanceNeedsEachOfThe210ValueParameters) {
    for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
        EXPECT_NO_THROW(host::Instance(plugin, context));
    }

    int needed = 0;
    // A copy of the description that the host side can alter; the plug-in then meets an instance
    // whose parameters differ from what it described.
    host::Effect forgetful = plugin.description(kOfxImageEffectContextFilter);
    for (host::Param& param : forgetful.params) {
        // Hides one parameter by renaming it and keeps its real name for the message check and for
        // putting it back.
        const std::string name = std::exchange(param.name, "forgotten");
        try {
            host::Instance instance(plugin, forgetful);
        } catch (const host::ActionError& error) {
            // Only failures are counted: with a page, group or button missing the instance is
            // still made, which leaves the 210 that hold a value.
            ++needed;
            EXPECT_EQ(error.status, kOfxStatErrUnknown);
            EXPECT_THAT(error.what(), testing::HasSubstr("does not know the parameter '" + name + "'"));
        }
        // Put back before the next round, so that exactly one parameter is missing each time.
        param.name = name;
    }
    EXPECT_EQ(needed, 210);
}

TEST_F(Catalogue, AParameterOfAnotherKindFailsTheInstance) {
    host::Effect confused = plugin.description(kOfxImageEffectContextFilter);
    // The parameter is still found by its name, but with another type. That gives a different
    // status from a missing one: kOfxStatFailed instead of kOfxStatErrUnknown.
    confused.findParam("cu_blend")->properties.add({{kOfxParamPropType, kOfxParamTypeInteger}});
    EXPECT_EQ(statusOf([&] { host::Instance(plugin, confused); }), kOfxStatFailed);
}

TEST_F(Catalogue, TheInstalledBundleLoads) {
    const auto root = scratchFolder();
    // DESTDIR is put in front of the install path, so the bundle lands in the scratch folder and
    // the real system folders stay untouched. That is also why the expected path is the root
    // followed by the install folder.
    const ProcessResult installed =
        runProcess({"env", "DESTDIR=" + root.string(), CMAKE_PROGRAM, "--install", BUILD_FOLDER});
    // Stops here with the installer's output, as the checks below mean nothing without an
    // installed bundle.
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    const auto bundles = host::findBundles(root);
    ASSERT_THAT(bundles, testing::ElementsAre(root.string() + INSTALL_FOLDER "/Vireloom.ofx.bundle"));
    EXPECT_STREQ(host::openBundle(bundles[0]).at(0).record->pluginIdentifier, "com.vl.vire-loom");
}

}  // namespace
}  // namespace vl::test

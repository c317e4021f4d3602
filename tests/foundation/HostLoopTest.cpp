// The support library and the host, tested against each other through the gain plug-in's bundle.
#include "host/Describe.h"
#include "ofxGPURender.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using host::Instance;
using host::Value;
using testing::ElementsAre;

// Opens the bundle on each call and takes its first plug-in, so a test can build a second
// host::Plugin with other settings beside the fixture's.
host::PluginEntry gainEntry() { return host::openBundle(GAIN_BUNDLE).at(0); }

// The frame that the gain plug-in should produce. It works on its own copy, so the caller's source
// stays as it was, and it leaves alpha alone: with a gain of 2, {0.25, 0.5, 1, 0.5} becomes {0.5,
// 1, 2, 0.5}.
Frame amplified(Frame frame, float gain) {
    for (Pixel& p : frame.pixels) p = {p[0] * gain, p[1] * gain, p[2] * gain, p[3]};
    return frame;
}

// Each test gets a new instance with the plug-in's defaults, made for the host's default context.
// The plug-in comes first because the instance is built from it.
struct HostLoop : testing::Test {
    host::Plugin plugin{gainEntry()};
    Instance instance{plugin};
};

TEST_F(HostLoop, DescriptionHoldsWhatThePluginSet) {
    // The comparison is of the whole description, so a property that the plug-in sets and this
    // text lacks fails the test too. The order of keys in an object doesn't count, but the order
    // of clips, parameters and options does.
    const auto expected = nlohmann::json::parse(R"({
        "identifier": "com.vl.test-gain", "versionMajor": 2, "versionMinor": 3,
        "properties": {
            "OfxPropLabel": "Gain", "OfxPropShortLabel": "G", "OfxPropLongLabel": "Test Gain",
            "OfxImageEffectPropSupportedContexts": ["OfxImageEffectContextFilter", "OfxImageEffectContextGeneral"],
            "OfxImageEffectPropSupportedPixelDepths": ["OfxBitDepthFloat"],
            "OfxImageEffectPropOpenCLRenderSupported": "true"},
        "clips": [
            {"name": "Source", "properties": {"OfxImageEffectPropSupportedComponents": ["OfxImageComponentRGBA"]}},
            {"name": "Output", "properties": {"OfxImageEffectPropSupportedComponents": ["OfxImageComponentRGBA"]}}],
        "parameters": [
            {"name": "gain", "type": "OfxParamTypeDouble", "properties": {"OfxParamPropDefault": 1.5}},
            {"name": "bypass", "type": "OfxParamTypeBoolean", "properties": {}},
            {"name": "mode", "type": "OfxParamTypeStrChoice", "properties": {"OfxParamPropDefault": "WORK",
                "OfxParamPropChoiceEnum": ["WORK", "THROW_ERROR"], "OfxParamPropChoiceOption": ["Work", "Throw"]}},
            {"name": "double_it", "type": "OfxParamTypePushButton",
                "properties": {"OfxParamPropHint": "Doubles the gain"}}]})");
    // The conversion gives both sides the same JSON type, whose objects compare without regard to
    // key order.
    EXPECT_EQ(nlohmann::json(describeAsJson(plugin, kOfxImageEffectContextFilter)), expected);
}

TEST_F(HostLoop, EachContextHasItsOwnDescription) {
    // The fixture names no context and gets the 1.5 that the filter description holds; the general
    // context gives the same parameter 0.5.
    EXPECT_EQ(instance.value("gain"), Value(1.5));
    EXPECT_EQ(Instance(plugin, kOfxImageEffectContextGeneral).value("gain"), Value(0.5));
    // Paint is not among the two contexts in the description above, so no instance can be made for
    // it.
    EXPECT_THROW(Instance(plugin, kOfxImageEffectContextPaint), std::runtime_error);
}

TEST_F(HostLoop, AValueThePluginSetsComesBackInANestedBracket) {
    // Throws away what was traced while the instance was built, so that the list below starts with
    // the press.
    instance.takeTrace();
    ASSERT_TRUE(instance.press("double_it").ok());
    // The indent shows the nesting: the plug-in sets gain while it is still handling the button,
    // so that change gets a begin and end of its own inside the user's.
    EXPECT_THAT(instance.takeTrace(), ElementsAre("OfxActionBeginInstanceChanged OfxChangeUserEdited",
                                                  "OfxActionInstanceChanged double_it OfxChangeUserEdited",
                                                  "  OfxActionBeginInstanceChanged OfxChangePluginEdited",
                                                  "  OfxActionInstanceChanged gain OfxChangePluginEdited",
                                                  "  OfxActionEndInstanceChanged OfxChangePluginEdited",
                                                  "OfxActionEndInstanceChanged OfxChangeUserEdited"));
    // 1.5 from the filter context, doubled.
    EXPECT_EQ(instance.value("gain"), Value(3.0));
    EXPECT_EQ(instance.defaultValue("gain"), Value(3.0)) << "the plug-in moves it on a plug-in edit only";
    instance.set("gain", 7.0);
    // A user's edit changes the value to 7 but leaves the default at the 3 that the button gave
    // it.
    EXPECT_EQ(instance.defaultValue("gain"), Value(3.0));
}

TEST_F(HostLoop, DefaultsOptionsAndEnablingBelongToOneInstance) {
    // Three changes that between them alter the gain's default, the options of mode and whether
    // gain is enabled. The second instance below must show none of them.
    instance.press("double_it");
    instance.set("bypass", true);
    instance.setClipFormat("Source", kOfxImageComponentAlpha);
    EXPECT_THAT(instance.options("mode"), ElementsAre("THROW_ERROR"));
    EXPECT_EQ(instance.value("mode"), Value("WORK")) << "a value outlives its option";
    EXPECT_FALSE(instance.enabled("gain"));

    // Made from the same plug-in after the changes. Had any of them gone into the shared
    // description instead of the first instance, it would show up here.
    Instance other(plugin);
    EXPECT_EQ(other.defaultValue("gain"), Value(1.5));
    EXPECT_THAT(other.options("mode"), ElementsAre("WORK", "THROW_ERROR"));
    EXPECT_TRUE(other.enabled("gain"));
}

TEST_F(HostLoop, BothPathsRenderTheValueAtTheRenderTime) {
    const Frame source = noiseFrame(301, 103);  // Enough for several bands of unequal height.
    // Between the keys the value runs in a straight line: at 17.5 it is 1 + 2 × 7.5 / 10 = 2.5.
    // Rendering at neither key shows that the render's own time is used.
    instance.setKey("gain", 10, 1.0);
    instance.setKey("gain", 20, 3.0);
    // The tolerance is 0 with and without a device, so the two paths must agree with the expected
    // frame exactly, and so with each other.
    EXPECT_TRUE(framesNear(renderFrame(instance, source, nullptr, 17.5), amplified(source, 2.5f), 0));
    EXPECT_TRUE(framesNear(renderFrame(instance, source, &device(), 17.5), amplified(source, 2.5f), 0));
}

TEST_F(HostLoop, ExceptionsBecomeStatuses) {
    // The thrown status has to come through as itself and a failed allocation as a memory error.
    // Other exceptions become kOfxStatFailed, even a bare number, which isn't a std::exception.
    // The last case wants its own status back from code that runs in bands.
    const std::pair<const char*, OfxStatus> cases[] = {{"THROW_STATUS", kOfxStatErrValue},
                                                       {"THROW_BAD_ALLOC", kOfxStatErrMemory},
                                                       {"THROW_ERROR", kOfxStatFailed},
                                                       {"THROW_NUMBER", kOfxStatFailed},
                                                       {"THROW_IN_BANDS", kOfxStatErrFormat}};
    for (const auto& [mode, status] : cases) {
        // Of these modes, only THROW_ERROR is among the options in the description. The others
        // rely on set() accepting a value that has no option.
        instance.set("mode", mode);
        // The same instance goes through all the cases, so each one after the first also shows
        // that it can still render after a failure.
        EXPECT_EQ(statusOf([&] { renderFrame(instance, Frame(256, 64), nullptr); }), status) << mode;
    }
}

TEST_F(HostLoop, QueriesAndUnknownActionsAreLeftToTheHost) {
    // One set of arguments serves all the actions. The region is added because the query for
    // regions of interest takes one, and actions that have no use for it can ignore it.
    host::Properties arguments = Instance::renderArguments({});
    arguments.add({{kOfxImageEffectPropRegionOfInterest, std::vector<Value>{0.0, 0.0, 8.0, 8.0}}});
    for (const char* action :
         {kOfxImageEffectActionIsIdentity, kOfxImageEffectActionGetRegionOfDefinition,
          kOfxImageEffectActionGetRegionsOfInterest, kOfxImageEffectActionGetFramesNeeded,
          kOfxImageEffectActionGetClipPreferences, kOfxImageEffectActionGetTimeDomain, "SomeVendorAction"}) {
        // kOfxStatReplyDefault means that the plug-in leaves the matter to the host. An action
        // name it has never heard of must get the same answer, not an error.
        EXPECT_EQ(instance.call(action, arguments).status, kOfxStatReplyDefault) << action;
    }
}

TEST(OlderHost, OptionalPropertiesMayBeMissingButRequiredOnesMayNot) {
    // The list names the properties that this host does without, so the plug-in has to get through
    // its description and a render with none of them.
    host::Plugin plugin(gainEntry(), {kOfxPropShortLabel, kOfxParamPropHint, kOfxImageEffectPropOpenCLRenderSupported,
                                      kOfxImageEffectPropOpenCLEnabled, kOfxImageEffectPropSequentialRenderStatus});
    Instance instance(plugin);
    const Frame source = noiseFrame(4, 4);
    // The gain is still the default 1.5, and the match is exact.
    EXPECT_EQ(renderFrame(instance, source, nullptr), amplified(source, 1.5f));

    // Here construction alone has to fail: without the supported contexts the plug-in can't
    // describe itself, and it says which kind of failure that is.
    EXPECT_EQ(statusOf([] { host::Plugin(gainEntry(), {kOfxImageEffectPropSupportedContexts}); }),
              kOfxStatErrMissingHostFeature);
}

}  // namespace
}  // namespace vl::test

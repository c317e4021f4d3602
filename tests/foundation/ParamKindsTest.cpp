// Every kind of parameter, through the kinds plug-in, which reads and sets them on the C API alone.
#include "host/ParamKinds.h"
#include "host/Suites.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using host::Instance;
using host::Value;
using Doubles = std::vector<double>;
using Ints = std::vector<int>;
using Key = std::pair<const double, Value>;

struct KindCase {
    const char* name;
    Value defaultValue;
    Value pushed;  ///< What the plug-in sets when "push" is pressed.
};

// Row i is checked against pixel (i, 0) of the render, so the rows must keep the order in which
// the plug-in defines its parameters. Later tests name columns by number (1 is double, 3 choice, 7
// double_2d, 11 string), so a row inserted before these shifts them.
const KindCase kCases[] = {
    {"integer", 3, -4},
    {"double", 0.5, 7.25},
    {"boolean", 1, 0},
    {"choice", 1, 2},
    {"str_choice", "B", "C"},
    {"rgba", Doubles{0.1, 0.2, 0.3, 0.4}, Doubles{0.4, 0.3, 0.2, 0.1}},
    {"rgb", Doubles{0.5, 0.25, 0.125}, Doubles{1, 0, 0.5}},
    {"double_2d", Doubles{0.25, -0.5}, Doubles{-0.75, 1.5}},
    {"integer_2d", Ints{4, -6}, Ints{7, 8}},
    {"double_3d", Doubles{1, 2, 3}, Doubles{-1, -2, -3}},
    {"integer_3d", Ints{1, 2, 3}, Ints{9, 8, 7}},
    {"string", "some text", "pushed"},
    {"custom", "custom data", "custom pushed"},
};

/// The pixel in which the plug-in reports a value: its numbers, or a text's length and first character.
Pixel pixelOf(const Value& value) {
    Pixel pixel{};
    // An empty text would read its terminating null here and give 0. "B" becomes {1, 66, 0, 0}.
    if (const auto* text = std::get_if<std::string>(&value)) return {float(text->size()), float((*text)[0]), 0, 0};
    std::visit(
        [&](const auto& held) {
            // A vector fills one channel per element, so it must not be longer than a pixel; rgba
            // uses all four. Channels left unwritten stay 0 and are compared too.
            if constexpr (requires { held.size(); }) {
                for (size_t i = 0; i < held.size(); ++i) pixel[i] = float(held[i]);
            } else if constexpr (std::is_arithmetic_v<std::decay_t<decltype(held)>>) {
                pixel[0] = float(held);
            }
        },
        value);
    return pixel;
}

/// What the plug-in reads at `time`: one pixel a value parameter, in definition order.
Frame seenBy(Instance& instance, double time = 0) {
    return host::renderFrame(instance, Frame(std::size(kCases), 1), nullptr, time);
}

struct ParamKinds : testing::Test {
    // The instance is built from the plug-in and members are initialised in declaration order, so
    // this one must stay first. GoogleTest makes a new fixture for each test, so keys and values
    // set in one do not reach the next.
    host::Plugin plugin{host::openBundle(C_API_BUNDLE).at(0)};
    Instance instance{plugin};
};

TEST_F(ParamKinds, EachKindStartsAtItsDefaultAndThePluginReadsItAsTheCApiPassesIt) {
    const Frame seen = seenBy(instance);
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const KindCase& kind = kCases[i];
        EXPECT_EQ(instance.value(kind.name), kind.defaultValue) << kind.name;
        EXPECT_EQ(instance.defaultValue(kind.name), kind.defaultValue) << kind.name;
        // The expected side is narrowed to float, so 0.1 is compared as float(0.1). For the
        // double, the channels that report slope and area are 0 here, as it has no keys and the
        // time is 0.
        EXPECT_EQ(seen.at(i, 0), pixelOf(kind.defaultValue)) << kind.name;
    }
}

TEST_F(ParamKinds, ThePluginSetsEachKindAsTheCApiPassesIt) {
    ASSERT_TRUE(instance.press("push").ok());
    const Frame seen = seenBy(instance);
    for (size_t i = 0; i < std::size(kCases); ++i) {
        EXPECT_EQ(instance.value(kCases[i].name), kCases[i].pushed) << kCases[i].name;
        EXPECT_EQ(seen.at(i, 0), pixelOf(kCases[i].pushed)) << kCases[i].name;
    }
}

TEST_F(ParamKinds, RangesHoldWhatThePluginSetAndAreWideOtherwise) {
    // A bound with one element comes back as a plain number and one with several as a vector,
    // which is why the expected values differ in shape.
    const auto range = [&](const char* name, const char* bound) {
        return host::valueFromElements(instance.param(name).properties.at(bound).values);
    };
    EXPECT_EQ(range("integer", kOfxParamPropMin), Value(-5));
    EXPECT_EQ(range("double_2d", kOfxParamPropMax), Value(Doubles{1, 2}));
    EXPECT_EQ(range("integer_3d", kOfxParamPropMax), Value(Ints{9, 9, 9}));
    // The parentheses matter: they make three copies of the largest double, where braces would
    // make a vector of the two numbers.
    EXPECT_EQ(range("rgb", kOfxParamPropDisplayMax), Value(Doubles(3, std::numeric_limits<double>::max())));
    EXPECT_EQ(instance.param("integer_2d").properties.strings(kOfxParamPropDimensionLabel),
              std::vector<std::string>({"x", "y"}));
}

TEST_F(ParamKinds, SeveralDimensionsTakeOneVectorOfTheirLength) {
    instance.set("rgb", Ints{1, 0, 1});
    EXPECT_EQ(instance.value("rgb"), Value(Doubles{1, 0, 1})) << "whole numbers become doubles";
    EXPECT_THROW(instance.set("rgb", Doubles{1, 0}), std::invalid_argument);
    // The conversion goes one way: doubles are refused for an integer parameter even when they are
    // whole, and so is a single number for two dimensions.
    EXPECT_THROW(instance.set("integer_2d", Doubles{1, 0}), std::invalid_argument);
    EXPECT_THROW(instance.set("integer_2d", 1), std::invalid_argument);
}

TEST_F(ParamKinds, DoublesMoveBetweenKeysWithTheirSlopeAndAreaAndOtherKindsHoldOneValue) {
    instance.setKey("double", 0, 0.0);
    instance.setKey("double", 10, 10.0);
    instance.setKey("double_2d", 0, Doubles{0, 4});
    instance.setKey("double_2d", 10, Doubles{10, -6});
    // For kinds that are not interpolated, setKey replaces the value and stores no key, so "later"
    // and choice 0 are already seen at time 5, before the time given.
    instance.setKey("string", 10, "later");
    instance.setKey("choice", 10, 0);
    const Frame seen = seenBy(instance, 5);
    // 5 at time 5, rising by 1 a frame, over an area of 5 × 5 / 2 since time 0.
    EXPECT_EQ(seen.at(1, 0), (Pixel{5, 1, 12.5f, 0}));
    // Each dimension moves by itself: halfway from 4 to -6 is -1. Slope and area are reported for
    // the one-dimensional double alone.
    EXPECT_EQ(seen.at(7, 0), (Pixel{5, -1, 0, 0}));
    EXPECT_EQ(instance.param("string").keys.size(), 0u);
    EXPECT_EQ(seen.at(11, 0), pixelOf("later"));
    EXPECT_EQ(seen.at(3, 0), pixelOf(0));

    // Before the first key and after the last the value stands still, and its area grows by it.
    EXPECT_EQ(seenBy(instance, 20).at(1, 0), (Pixel{10, 0, 50 + 100, 0}));
    // The value held before the first key is 0, so the area back to time -2 is 0 as well.
    EXPECT_EQ(seenBy(instance, -2).at(1, 0), (Pixel{0, 0, 0, 0}));
}

/// The suite's key functions, on the double parameter keyed at 10, 20 and 30.
struct Keys : ParamKinds {
    Keys() {
        // The loop variable is a double, so the values are the doubles 1, 2 and 3 rather than
        // integers.
        for (const double time : {10, 20, 30}) instance.setKey("double", time, time / 10);
    }
    OfxParamHandle handle(const char* name) { return reinterpret_cast<OfxParamHandle>(&instance.param(name)); }

    const OfxParameterSuiteV1& suite = host::parameterSuite();
    // Initialised before the constructor's body sets the keys. That works because the handle is
    // the parameter's address, not a copy of its state.
    OfxParamHandle keyed = handle("double");
};

TEST_F(Keys, AreCountedFoundAndDeleted) {
    unsigned int count = 0;
    ASSERT_EQ(suite.paramGetNumKeys(keyed, &count), kOfxStatOK);
    EXPECT_EQ(count, 3u);
    double time = 0;
    ASSERT_EQ(suite.paramGetKeyTime(keyed, 1, &time), kOfxStatOK);
    EXPECT_EQ(time, 20);
    EXPECT_EQ(suite.paramGetKeyTime(keyed, 3, &time), kOfxStatErrBadIndex);

    // Direction 0 finds a key at the time; -1 and 1 the nearest before and after it.
    const std::tuple<double, int, OfxStatus, int> lookups[] = {
        {20, 0, kOfxStatOK, 1},     {15, 0, kOfxStatFailed, 0}, {20, -1, kOfxStatOK, 0}, {20, 1, kOfxStatOK, 2},
        {5, -1, kOfxStatFailed, 0}, {30, 1, kOfxStatFailed, 0}, {35, -1, kOfxStatOK, 2}, {5, 1, kOfxStatOK, 0}};
    for (const auto& [at, direction, status, expected] : lookups) {
        // No lookup expects -1, so a call that reports success without writing the index fails the
        // check below.
        int index = -1;
        EXPECT_EQ(suite.paramGetKeyIndex(keyed, at, direction, &index), status) << at << " " << direction;
        if (status == kOfxStatOK) {
            EXPECT_EQ(index, expected) << at << " " << direction;
        }
    }

    EXPECT_EQ(suite.paramDeleteKey(keyed, 15), kOfxStatErrBadIndex);
    ASSERT_EQ(suite.paramDeleteKey(keyed, 20), kOfxStatOK);
    EXPECT_EQ(instance.param("double").keys.size(), 2u);
    // Must be set before the keys go, since it decides which value is kept. With 20 deleted, the
    // line from 1 at 10 to 3 at 30 passes 2.5 at 25.
    instance.currentTime = 25;
    ASSERT_EQ(suite.paramDeleteAllKeys(keyed), kOfxStatOK);
    EXPECT_TRUE(instance.param("double").keys.empty());
    EXPECT_EQ(instance.value("double"), Value(2.5)) << "the value at the current time stays";
}

TEST_F(Keys, AreCopiedWithAnOffsetWithinARange) {
    const OfxParamHandle target = handle("double_2d");
    EXPECT_EQ(suite.paramCopy(target, keyed, 0, nullptr), kOfxStatErrValue) << "another kind";

    Instance other(plugin);
    const auto copy = reinterpret_cast<OfxParamHandle>(&other.param("double"));
    // A key already in the target, to show that a copy without a range replaces what was there:
    // 100 is gone afterwards.
    other.setKey("double", 100, 9.0);
    ASSERT_EQ(suite.paramCopy(copy, keyed, 5, nullptr), kOfxStatOK);
    EXPECT_THAT(other.param("double").keys, testing::ElementsAre(Key{15, 1.0}, Key{25, 2.0}, Key{35, 3.0}));
    const OfxRangeD frames{15, 30};
    // Changes the source after the first copy; the target's key at 15 still holds 1. The range is
    // applied to source times and includes its end, so 20 and 30 arrive at 120 and 130, while 10
    // stays out and existing keys remain.
    instance.setKey("double", 10, 7.0);
    ASSERT_EQ(suite.paramCopy(copy, keyed, 100, &frames), kOfxStatOK);
    EXPECT_THAT(other.param("double").keys,
                testing::ElementsAre(Key{15, 1.0}, Key{25, 2.0}, Key{35, 3.0}, Key{120, 2.0}, Key{130, 3.0}));
}

}  // namespace
}  // namespace vl::test

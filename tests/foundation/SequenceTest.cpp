// The names of a sequence's frames, and ranges of frames.
#include "host/Sequence.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

TEST(Sequences, EachPatternNamesItsFrames) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"in.%04d.exr", 7, "in.0007.exr"},    {"in.%04d.exr", 12345, "in.12345.exr"}, {"in.%d.exr", 7, "in.7.exr"},
        {"in.####.exr", 1001, "in.1001.exr"}, {"in.#.exr", 42, "in.42.exr"},          {"%03d/in.exr", -4, "-04/in.exr"},
        {"100%%.%02d.tif", 3, "100%.03.tif"}, {"still.exr", 3, "still.exr"},
    };
    // The width is a minimum that counts the sign: %04d leaves 12345 whole, and %03d turns -4 into
    // "-04". A name without a frame number is returned as it is for any frame, yet does not count
    // as a sequence.
    for (const auto& [pattern, frame, name] : cases) {
        EXPECT_EQ(host::frameName(pattern, frame), name) << pattern;
        // The string_view makes this compare characters; two const char* would compare addresses.
        EXPECT_EQ(host::namesSequence(pattern), std::string_view(pattern) != "still.exr") << pattern;
    }
}

TEST(Sequences, ANameWithTwoFrameNumbersOrAStrayPercentIsNoPattern) {
    for (const char* name : {"a.%04d.%04d.exr", "a.##.%d.exr", "50%.exr", "a.%4d.exr", "a.%s.exr"}) {
        EXPECT_FALSE(host::namesSequence(name)) << name;
        EXPECT_THROW(host::frameName(name, 1), std::invalid_argument) << name;
    }
}

TEST(Sequences, RangesRunFromTheirFirstFrameToTheirLast) {
    const std::tuple<const char*, int, int> cases[] = {{"1001-1100", 1001, 1100}, {"12", 12, 12}, {"-5--1", -5, -1}};
    // In "-5--1" the minus after the first digits separates the ends, and the others are signs.
    for (const auto& [text, first, last] : cases) {
        const host::FrameRange range = host::parseFrameRange(text);
        EXPECT_EQ(std::pair(range.first, range.last), std::pair(first, last)) << text;
    }
    // Both ends count: 3, 4 and 5.
    EXPECT_EQ(host::parseFrameRange("3-5").count(), 3);
    // A range that runs backwards or contains spaces is refused, not repaired.
    for (const char* text : {"", "a-b", "1-", "1-2-3", "5-1", "1..5", "1 - 5"}) {
        EXPECT_THROW(host::parseFrameRange(text), std::invalid_argument) << text;
    }
}

}  // namespace
}  // namespace vl::test

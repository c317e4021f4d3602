/*
 * Runs snippets of kernel code, passed as strings, and compares their results with numbers worked
 * out on the CPU. The chart tests take patches as Lab values under the chart's own white, adapt
 * them to the white E, and go on to linear Rec.709 where hues are needed. The text tests read the
 * font table glyph by glyph, draw a short string both ways the kernels offer, and build labels in
 * a small buffer. Most checks go through expectValues with a tolerance; those that need one result
 * per pixel use evaluate on a frame whose pixels carry the arguments.
 */
#include <bit>

#include "tests/kernels/GpuHarness.h"

namespace vl::test {
namespace {

using namespace reference;

// The Lab values hold only relative to their white, so it is needed twice: to get to XYZ, and as
// the start of the Bradford adaptation to E.
Vec underE(const Vec& lab, Chromaticity white) { return bradford(labToXYZ(lab, white), white, kE); }

// Adapts from E to D65 and then solves for the RGB that the gamut's matrix takes to that XYZ.
// Entry 5 of gamuts() has to be Rec.709, or the result no longer matches kRec709 below.
Vec inRec709(const Vec& xyzUnderE) { return solve(gamuts()[5].toXYZ, bradford(xyzUnderE, kE, kD65)); }

const std::string kRec709 = "make_color_space(PRIMARIES_REC709, TF_LINEAR)";

TEST(ChartData, ColorCheckerPatchesAndLayout) {
    const auto darkSkin = values(underE({37.54, 14.37, 14.92}, kA));
    const auto black = values(underE({20.64, 0.07, -0.46}, kA));
    const auto hue = [](const Vec& lab) { return spherical(inRec709(underE(lab, kA)))[0]; };
    // The braces in parentheses are a statement expression whose value is its last statement, so a
    // struct can be fetched and three of its fields returned at once. Six hues therefore take two
    // calls.
    const auto hues = [](const std::string& call, const std::string& three) {
        return "({ primary_hues_t h = " + call + "; V3(" + three + "); })";
    };
    const std::string fromChart = "get_primary_hues_colorchecker(" + kRec709 + ")";
    // Chart coordinates run from 0 to 1, with x along the columns and y down the rows. Gaps and
    // points outside give zero: x = 0.98 is still in the last column, 0.983 is past its edge.
    expectValues(
        {"colorchecker"}, 3e-6,
        {
            {"get_colorchecker_patch_xyz(0, 0)", darkSkin},
            {"get_colorchecker_patch_xyz(1, 4)", values(underE({71.77, -24.13, 58.19}, kA))},
            {"get_colorchecker_patch_xyz(3, 0)", values(underE({95.19, -1.03, 2.93}, kA))},
            {"get_colorchecker_xyz(V2(0.1f, 0.1f))", darkSkin},
            {"get_colorchecker_xyz(V2(0.98f, 0.97f))", black},
            {"get_colorchecker_xyz(V2(0.983f, 0.9f))", {0, 0, 0}},
            {"get_colorchecker_xyz(V2(0.1f, 0.5f))", {0, 0, 0}},
            {"get_colorchecker_xyz(V2(1, 0.1f))", {0, 0, 0}},
            {"get_colorchecker_xyz(V2(0.1f, -0.1f))", {0, 0, 0}},
            {hues(fromChart, "h.red_hue, h.green_hue, h.blue_hue"),
             {hue({42.43, 51.05, 28.62}), hue({54.38, -39.72, 32.27}), hue({28.37, 15.42, -49.80})}},
            {hues(fromChart, "h.cyan_hue, h.magenta_hue, h.yellow_hue"),
             {hue({49.57, -29.71, -28.32}), hue({50.63, 51.28, -14.12}), hue({81.80, 2.67, 80.41})}},
            {hues("get_primary_hues_uniform()", "h.red_hue, h.green_hue, h.blue_hue"), {0, 2 * pi / 3, 4 * pi / 3}},
            {hues("get_primary_hues_uniform()", "h.cyan_hue, h.magenta_hue, h.yellow_hue"), {pi, 5 * pi / 3, pi / 3}},
        });
}

TEST(ChartData, SkinPatchesAndTheReferenceSkinColour) {
    // The one Lab colour behind the last three rows: as RGB, as spherical coordinates, and as the
    // hue and mean of the cylindrical ones.
    const Vec skin = inRec709(underE({61.645, 11.87, 16.125}, kD50));
    expectValues(
        {"dctl_skin_indicator"}, 3e-6,
        {
            {"get_skin_chart_patch_xyz(0)", values(underE({29.39, 5.64, 8.36}, kD50))},
            {"get_skin_chart_patch_xyz(22)", values(underE({50.84, 15.4, 21.73}, kD50))},
            {"get_skin_chart_patch_xyz(43)", values(underE({67.3, 10.65, 16.23}, kD50))},
            {"get_skin_chart_patch_xyz(65)", values(underE({73.55, 10.62, 14.12}, kD50))},
            {"get_median_skin_chart_patch(" + kRec709 + ")", values(skin)},
            {"get_skin_vec_spherical(" + kRec709 + ")", values(spherical(skin))},
            // Both models measure hue as the angle about the neutral axis, from red.
            {"get_skin_vec_cylindrical(" + kRec709 + ").xz", {spherical(skin)[0], (skin[0] + skin[1] + skin[2]) / 3}},
        });
}

TEST(Text, EveryGlyphKeepsItsCellAndItsAdvance) {
    // Printable ASCII in order from "!", one digit a glyph, with "A" for 10.
    const std::string advances =
        "3476A8244663434"
        "6566766666"
        "334546A"
        "87887788358797878876"
        "88A767"
        "443673"
        "67666467336397676654768666"
        "4346";
    // Column x is the character code and row y the glyph's row. Channel 0 returns that row's bits
    // and channel 1 the advance, which is the same for all rows of a glyph.
    const Frame font = evaluate({"dctl_font"}, "V2(font[(int)in.x][(int)in.y], font_widths[(int)in.x])",
                                makeFrame(127, 16, [](int code, int row) {
                                    return Pixel{float(code), float(row)};
                                }));
    std::set<std::vector<unsigned>> shapes;
    for (int code = 0; code < 127; ++code) {
        SCOPED_TRACE(code);
        // Codes up to the space advance by 10 and have no digit in the string. Others count from
        // "!": "%" is the fifth, "A", which base 16 reads as 10.
        const int advance = code <= ' ' ? 10 : std::stoi(advances.substr(code - '!', 1), nullptr, 16);
        EXPECT_EQ(font.at(code, 0)[1], advance);

        std::vector<unsigned> rows;
        unsigned columns = 0;
        // emplace_back returns the element it added, so this stores the row and also merges its
        // bits into columns.
        for (int row = 0; row < 16; ++row) columns |= rows.emplace_back(font.at(code, row)[0]);
        EXPECT_EQ(rows[0] | rows[1] | rows[2] | rows[15], 0u);
        EXPECT_EQ(columns & 0b11, 0u);
        // The highest inked bit is the one numbered by the advance: "!" advances 3, so bit 3 is
        // set and the width is 4. Together with the check above, ink lies from bit 2 to that bit.
        EXPECT_EQ(int(std::bit_width(columns)), code <= ' ' ? 0 : advance + 1);
        shapes.insert(rows);
    }
    // The 33 codes up to the space share one blank shape and 94 have ink. With one pair alike that
    // makes 1 + 93 = 94.
    EXPECT_GE(shapes.size(), 94u) << "only I and l may look alike";
}

TEST(Text, StringsAreDrawnUprightFromTheirCornerOrTheirMiddle) {
    // At the scale 16 one unit is one font pixel. The string is 13 wide, so both calls put it in one place.
    const Frame drawn = evaluate(
        {"dctl_text_rendering"},
        "({ char text[] = \"L+\"; float3 a = 0, b = 0; curr_pos_t pixel = make_curr_pos(in.x, in.y);"
        "   draw_string(text, V3(1, 1, 1), make_char_trans(1, 1, 16), pixel, &a);"
        "   draw_string_centered(text, V3(1, 1, 1), make_char_trans(7.5f, 1, 16), pixel, &b); V2(a.x, b.x); })",
        makeFrame(16, 18, [](int x, int y) {
            return Pixel{float(x), float(y)};
        }));
    const std::vector<std::string> expected{
        "................", "................", "................", "................",  //
        "....#...........",                                                              //
        "....#...........",                                                              //
        "....#...........",                                                              //
        "....#.......#...",                                                              //
        "....#.......#...",                                                              //
        "....#.....#####.",                                                              //
        "....#.......#...",                                                              //
        "....#.......#...",                                                              //
        "....#####.......",                                                              //
        "................", "................", "................", "................", "................"};
    // Channel 0 is the string drawn from its corner, channel 1 the centred one. "L" advances 7 and
    // "+" 6, so a middle at 7.5 starts at 7.5 - 13 / 2 = 1, the corner of the first.
    for (int channel : {0, 1}) {
        std::vector<std::string> picture(drawn.height);
        for (int y = 0; y < drawn.height; ++y) {
            // Any ink that is not exactly 0 counts as "#", so faint edges would show up as a
            // difference.
            for (int x = 0; x < drawn.width; ++x) picture[y] += drawn.at(x, y)[channel] ? '#' : '.';
        }
        EXPECT_EQ(picture, expected);
    }
}

TEST(Text, LabelsAreBuiltFromNumbersAndPieces) {
    // The buffer starts full of "x", so a character that was not written can be told from a
    // terminator, which reads as 0.
    const auto built = [](const std::string& statements) {
        return "({ char s[8] = \"xxxxxxx\"; " + statements + "; (int4)(s[0], s[1], s[2], s[3]); })";
    };
    // The last argument of int2str caps the characters, sign included: -987 with 3 gives "-98".
    // strcat may write into its own first operand, and strcpy_idx adds no terminator. The width of
    // "Mid" adds the advances 9, 3 and 6, times the size 2, over 16.
    expectValues({"dctl_text_rendering"}, 0,
                 {
                     {built("int2str(0, s, 2)"), {'0', 0}},
                     {built("int2str(-6, s, 2)"), {'-', '6', 0}},
                     {built("int2str(100, s, 4)"), {'1', '0', '0', 0}},
                     {built("int2str(-987, s, 3)"), {'-', '9', '8', 0}},
                     {built("char a[] = \"+\"; char b[] = \"12\"; strcat(a, b, s)"), {'+', '1', '2', 0}},
                     {built("char b[] = \"%\"; int2str(42, s, 2); strcat(s, b, s)"), {'4', '2', '%', 0}},
                     {built("char a[] = \"abc\"; strcpy_idx(a, s, 1, 1, 2)"), {'x', 'b', 'c', 'x'}},
                     {"({ char s[] = \"Mid\"; V2(strlen(s), string_width(s, 2)); })", {3, 2 * (9 + 3 + 6) / 16.0}},
                 });
}

}  // namespace
}  // namespace vl::test

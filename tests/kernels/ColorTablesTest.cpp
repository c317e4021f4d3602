// The constant tables of conversions and chart colours, entry by entry against double precision, and what the
// functions that read them do with a value that the tables do not hold.
#include <cmath>

#include "tests/kernels/GpuHarness.h"

namespace vl::test {
namespace {

using namespace reference;

// Must equal the number of entries in gamuts(), which the loops below index with it.
constexpr int kPrimaries = 9;
// One below the first index, the first past the last, and one far beyond. They are text because
// they are pasted into kernel expressions.
const std::string kCases[] = {"-1", "9", "1000"};  // stale or hostile primaries_e

/// Within the rounding of a float to the nearest: a table entry computed in double precision.
void expectRounded(double value, double exact, const std::string& what) {
    // 2^-24 of the value is half the float spacing at a power of two, and up to twice that half
    // spacing just below the next one. The 1e-12 lets an entry that should be 0 differ by the
    // rounding of the double arithmetic.
    EXPECT_LE(std::abs(value - exact), 0x1p-24 * std::abs(exact) + 1e-12) << what << ": " << value << " for " << exact;
}

// Equal-energy white is the common meeting point: callers pass kE on to toGamut as the white the
// colour is now under.
Vec chartUnderE(const Vec& lab, Chromaticity white) { return bradford(labToXYZ(lab, white), white, kE); }

TEST(ColorTables, EveryConversionBetweenPrimariesIsTheRoundedExactMatrix) {
    // Row `row` of the matrix from x % 9 to y / 3, adapted for x >= 9.
    const Frame inputs = makeFrame(2 * kPrimaries, 3 * kPrimaries, [](int x, int y) {
        return Pixel{float(x % kPrimaries), float(y / 3), float(x / kPrimaries), float(y % 3)};
    });
    // Each pixel returns one row of one matrix. At x = 11, y = 13 that is row 1 of the adapted
    // matrix from primaries 2 to primaries 4.
    const Frame results = evaluate(
        {"color_spaces"},
        "({ primaries_conversion_matrix(m, (int)in.x, (int)in.y, in.z != 0); mat_row(m, (int)in.w); })", inputs);
    for (int x = 0; x < inputs.width; ++x) {
        for (int y = 0; y < inputs.height; ++y) {
            const Gamut &from = gamuts()[x % kPrimaries], &to = gamuts()[y / 3];
            const bool adapted = x >= kPrimaries;
            for (int column = 0; column < 3; ++column) {
                // Converting a unit vector yields one column of the exact matrix, of which y % 3
                // then picks the row that this pixel holds.
                Vec unit{};
                unit[column] = 1;
                const Vec xyz = times(from.toXYZ, unit);
                const Vec exact = solve(to.toXYZ, adapted ? bradford(xyz, from.white, to.white) : xyz);
                expectRounded(results.at(x, y)[column], exact[y % 3],
                              std::string(from.name) + " to " + to.name + (adapted ? ", adapted" : "") + ", row " +
                                  std::to_string(y % 3) + ", column " + std::to_string(column));
            }
        }
    }
}

TEST(ColorTables, PrimariesOutsideTheTablesAreWorkedOutAsXYZ) {
    const Gamut &xyz = gamutNamed("PRIMARIES_XYZ"), &rec709 = gamutNamed("PRIMARIES_REC709");
    const Vec rgb{0.75, 0.25, 0.5};
    std::vector<Case> cases;
    // Each index is tried as the source, as the target and in the skin patch lookup. Used
    // unchecked, it would read outside the tables; the expected values are those of PRIMARIES_XYZ
    // in all three places.
    for (const std::string& stale : kCases) {
        const std::string from = "make_color_space(" + stale + ", TF_LINEAR)";
        const std::string to709 = "make_color_space(PRIMARIES_REC709, TF_LINEAR)";
        cases.push_back({"color_space_conversion(V3(0.75f, 0.25f, 0.5f), " + from + ", " + to709 + ", true)",
                         values(convert(rgb, xyz, rec709))});
        cases.push_back({"color_space_conversion(V3(0.75f, 0.25f, 0.5f), " + to709 + ", " + from + ", true)",
                         values(convert(rgb, rec709, xyz))});
        cases.push_back({"get_median_skin_chart_patch(" + from + ")", values(referenceSkin(xyz))});
    }
    expectValues({"dctl_skin_chart"}, 2e-6, cases);
}

TEST(ColorTables, TheChartColoursOfEveryPrimariesAreRoundedExactValues) {
    // Per primaries: the skin colour, its spherical and its cylindrical forms, and the six hues of the chart's third
    // row (blue, green, red, yellow, magenta, cyan from the left) in the order of primary_hues_t.
    const Frame inputs = makeFrame(kPrimaries, 5, [](int x, int y) { return Pixel{float(x), float(y)}; });
    // Row y of the frame selects the branch, and the expected array below lists its entries in the
    // same order. A new branch needs a new row, an entry in both arrays and a higher loop bound.
    const Frame results =
        evaluate({"colorchecker", "dctl_skin_indicator"},
                 "({ color_space_t s = make_color_space((int)in.x, TF_LINEAR);"
                 "   primary_hues_t h = get_primary_hues_colorchecker(s);"
                 "   in.y == 0 ? get_median_skin_chart_patch(s) :"
                 "   in.y == 1 ? get_skin_vec_spherical(s) : in.y == 2 ? get_skin_vec_cylindrical(s) :"
                 "   in.y == 3 ? V3(h.red_hue, h.yellow_hue, h.green_hue) :"
                 "               V3(h.cyan_hue, h.blue_hue, h.magenta_hue); })",
                 inputs);
    const Vec row2[] = {{28.37, 15.42, -49.80}, {54.38, -39.72, 32.27}, {42.43, 51.05, 28.62},
                        {81.80, 2.67, 80.41},   {50.63, 51.28, -14.12}, {49.57, -29.71, -28.32}};
    // Maps primary_hues_t order to chart order. Entry 0 is 2, the red patch, and entry 3 is 5, the
    // cyan one, which lands in hues[1][0].
    const int hueOrder[] = {2, 3, 1, 5, 0, 4};
    for (int p = 0; p < kPrimaries; ++p) {
        const Gamut& gamut = gamuts()[p];
        const Vec skin = referenceSkin(gamut);
        const Vec cylinder = cylindrical(skin);
        Vec hues[2];
        for (int i = 0; i < 6; ++i)
            hues[i / 3][i % 3] = spherical(toGamut(chartUnderE(row2[hueOrder[i]], kA), kE, gamut))[0];
        // The spherical and cylindrical forms are derived from the unrounded double skin colour,
        // so a table built from an already rounded one could miss the limit.
        const Vec expected[] = {skin, spherical(skin), cylinder, hues[0], hues[1]};
        const char* names[] = {"skin", "spherical skin", "cylindrical skin", "hues", "more hues"};
        for (int y = 0; y < 5; ++y) {
            for (int c = 0; c < 3; ++c) {
                expectRounded(results.at(p, y)[c], expected[y][c], std::string(names[y]) + " in " + gamut.name);
            }
        }
    }
}

TEST(ColorTables, ChartColoursInALogEncodingAreWorkedOut) {
    const Gamut& dwg = gamutNamed("PRIMARIES_DWG");
    const Curve& di = curveNamed("TF_DI");
    Vec skin = referenceSkin(dwg);
    // Encoding comes before the change of coordinates: the spherical and cylindrical forms
    // expected below are those of the encoded channels, not encoded forms of the linear ones.
    for (double& channel : skin) channel = di.encode(channel);
    const Vec blue = toGamut(chartUnderE({28.37, 15.42, -49.80}, kA), kE, dwg);
    const std::string space = "make_color_space(PRIMARIES_DWG, TF_DI)";
    // These results carry the float error of the curve, so they get a tolerance of 3e-6 in place
    // of the rounding limit that expectRounded sets for table entries.
    expectValues({"colorchecker", "dctl_skin_indicator"}, 3e-6,
                 {
                     {"get_median_skin_chart_patch(" + space + ")", values(skin)},
                     {"get_skin_vec_spherical(" + space + ")", values(spherical(skin))},
                     {"get_skin_vec_cylindrical(" + space + ")", values(cylindrical(skin))},
                     {"get_primary_hues_colorchecker(" + space + ").blue_hue",
                      {spherical({di.encode(blue[0]), di.encode(blue[1]), di.encode(blue[2])})[0]}},
                 });
}

}  // namespace
}  // namespace vl::test

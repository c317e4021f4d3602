// The test charts drawn into the incoming picture, through the bundle in our host.
#include <filesystem>

#include "tests/tools/Pictures.h"
#include "tests/tools/ToolTest.h"
#include "tests/tools/charts/ChartGeometry.h"

namespace vl::test {
namespace {

using host::Instance;
using reference::grey;
using reference::mix;

const std::vector<std::string> kCharts{"ic_hald_image",     "ic_gray_ramp",  "ic_smoothness_chart", "ic_exposure_ramp",
                                       "ic_mid_gray_patch", "ic_skin_chart", "ic_draw_colorchecker"};

/// A colour that no chart draws.
constexpr Pixel kBackground{0.3f, 0.2f, 0.1f, 1};

Vec hsv(double hue, double saturation, double value) { return reference::fromHsv(hue, saturation, value); }

/// L*a*b* relative to `white`, in linear BT.709, by the chart's road: adapted to the equal-energy white, then to D65.
Vec labInRec709(const Vec& lab, reference::Chromaticity white) {
    const Vec underE = reference::bradford(reference::labToXYZ(lab, white), white, reference::kE);
    return reference::convert(underE, reference::gamutNamed("PRIMARIES_XYZ"),
                              reference::gamutNamed("PRIMARIES_REC709"));
}

/// The published ColorChecker values, row by row from the top left.
std::vector<Vec> publishedColorChecker() {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "colorchecker_2014_lab.csv";
    std::vector<Vec> patches;
    for (const std::string& line : splitText(readText(path), '\n')) {
        const std::vector<std::string> fields = splitText(line, ',');
        if (fields.size() != 5 || fields[0] == "index") continue;
        patches.push_back({std::stod(fields[2]), std::stod(fields[3]), std::stod(fields[4])});
    }
    return patches;
}

struct InputCharts : ToolTest {
    InputCharts() {
        Instance::Edits edits{{"ic_enable", true}};
        for (const std::string& chart : kCharts) edits.emplace_back(chart, false);
        instance.set(edits).require("the charts");
    }

    /// Shows only the named charts, at that size.
    void show(const std::vector<std::string>& charts, const std::string& size = "CHART_SIZE_ROWS") {
        Instance::Edits edits{{"ic_chart_size", size}};
        for (const std::string& chart : kCharts) edits.emplace_back(chart, std::ranges::count(charts, chart) > 0);
        instance.set(edits).require("the charts");
    }

    /// The aspect ratio of the active picture, or the frame's own when there is none.
    void frameAt(std::optional<double> aspect) {
        instance.set({{"adv_use_timeline_aspect_ratio", !aspect}, {"adv_aspect_ratio_override", aspect.value_or(2.4)}})
            .require("the aspect ratio");
    }

    Frame renderFlat(int width, int height) { return render(Frame(width, height, kBackground)); }
};

TEST_F(InputCharts, InRowsModeTheChartsStackUpwardFromNearTheBottom) {
    show({"ic_hald_image", "ic_gray_ramp", "ic_smoothness_chart", "ic_exposure_ramp", "ic_mid_gray_patch",
          "ic_skin_chart"});
    const ActivePicture picture(640, 360, 640 / 360.0f);
    const Frame frame = renderFlat(640, 360);

    // Each band is 0.075 high; the first ends at 0.9. Samples sit in the middle of each band.
    const auto bandMiddle = [](int band) { return 0.9 - 0.075 * (band - 0.5); };
    const auto at = [&](double x, double y) { return rgb(picture.at(frame, x, y)); };
    const auto xAt = [&](double x) { return picture.positionOf(picture.pixelAt(x, 0.5).first, 0).first; };

    const Vec cube = at(0.3, bandMiddle(1));
    EXPECT_NEAR(cube[1], 0.5, 1.5 / 32) << "the middle cell rows of the cube";
    for (double channel : cube) EXPECT_EQ(channel * 32, std::round(channel * 32));
    EXPECT_TRUE(colourNear(at(0.3, bandMiddle(2)), grey(xAt(0.3)), 1e-6));
    EXPECT_TRUE(colourNear(at(0.3, bandMiddle(3)), mix(hsv(0, 1, 0.36), hsv(180, 1, 0.36), xAt(0.3)), 1e-5));
    EXPECT_TRUE(colourNear(at(0.3, bandMiddle(4)), grey(0.18 * std::exp2(3 - 6)), 1e-6));
    EXPECT_TRUE(colourNear(at(0.3, bandMiddle(5)), grey(0.18), 1e-6));
    const Vec skin = at(0.01, bandMiddle(6));  // the second row's first patch
    EXPECT_TRUE(colourNear(skin, labInRec709({50.84, 15.4, 21.73}, reference::kD50), 2e-5));

    // Above and below the six bands, and to the right of everything, the picture is its own.
    for (const double y : {0.44, 0.91, 0.2}) EXPECT_EQ(picture.at(frame, 0.5, y), kBackground) << y;
}

TEST_F(InputCharts, FullscreenSplitsThePictureIntoOneBandPerChart) {
    const ActivePicture picture(96, 54, 96 / 54.0f);
    show({"ic_mid_gray_patch", "ic_exposure_ramp", "ic_draw_colorchecker"}, "CHART_SIZE_FULLSCREEN");
    Frame frame = renderFlat(96, 54);
    // From the bottom: the exposure ramp, mid grey, then the colour chart, whose dark-skin patch is at its top left.
    EXPECT_TRUE(colourNear(rgb(picture.at(frame, 0.97, 5 / 6.0)), grey(0.18 * 64), 1e-5));
    EXPECT_TRUE(colourNear(rgb(picture.at(frame, 0.5, 0.5)), grey(0.18), 1e-6));
    EXPECT_TRUE(
        colourNear(rgb(picture.at(frame, 0.06, 0.06)), labInRec709({37.54, 14.37, 14.92}, reference::kA), 2e-5));
    EXPECT_EQ(std::ranges::count(frame.pixels, kBackground), 0);

    show({}, "CHART_SIZE_FULLSCREEN");
    EXPECT_EQ(renderFlat(96, 54), Frame(96, 54, kBackground));
    show({});
    EXPECT_EQ(renderFlat(96, 54), Frame(96, 54, kBackground));
}

TEST_F(InputCharts, TheExposureRampStepsAStopAtATimeAroundMidGrey) {
    show({"ic_exposure_ramp"}, "CHART_SIZE_FULLSCREEN");
    // For an even count there is one more step under mid grey than over it.
    const std::pair<int, int> countsAndLowestStops[] = {{13, -6}, {1, 0}, {4, -2}, {32, -16}};
    const ActivePicture picture(128, 8, 16.0f);
    for (const auto& [count, lowest] : countsAndLowestStops) {
        instance.set("ic_num_exposure_steps", count).require("steps");
        const Frame frame = renderFlat(128, 8);
        for (int step = 0; step < count; ++step) {
            EXPECT_TRUE(colourNear(rgb(picture.at(frame, (step + 0.5) / count, 0.5)),
                                   grey(0.18 * std::exp2(lowest + step)), 1e-6))
                << count << " steps, step " << step;
        }
    }
}

TEST_F(InputCharts, TheGradientChartMixesAHueIntoItsComplementAtWholeStops) {
    instance.set({{"ic_smoothness_chart_hue", 30.0}, {"ic_num_exposure_steps", 7}}).require("gradient");
    const ActivePicture picture(210, 420, 0.5f);
    // Rows mode always has five rows, one stop apart, the middle one a stop over mid grey; fullscreen has one per
    // exposure step.
    for (const auto& [size, rows, top] : {std::tuple{"CHART_SIZE_ROWS", 5, 0.825}, {"CHART_SIZE_FULLSCREEN", 7, 0.0}}) {
        show({"ic_smoothness_chart"}, size);
        const Frame frame = renderFlat(210, 420);
        const double height = size == std::string("CHART_SIZE_ROWS") ? 0.075 : 1.0;
        for (int row = 1; row <= rows; ++row) {
            const double value = 0.18 * std::exp2(row - (rows - 1) / 2);
            for (const double x : {0.0, 0.4, 1.0}) {
                const auto [column, rowFromTop] = picture.pixelAt(x, top + height * (1 - (row - 0.5) / rows));
                const double actualX = picture.positionOf(column, rowFromTop).first;
                EXPECT_TRUE(colourNear(rgb(frame.at(column, 419 - rowFromTop)),
                                       mix(hsv(30, 1, value), hsv(210, 1, value), actualX), 1e-5))
                    << size << " row " << row << " at x " << x;
            }
        }
    }
}

TEST_F(InputCharts, TheSkinChartLaysItsPatchesOutFromTheBottomLeft) {
    struct Patch {
        int index;
        Vec lab;
    };
    const Patch patches[] = {{0, {29.39, 5.64, 8.36}},    {10, {35.27, 10.32, 14.92}}, {11, {35.28, 9.62, 14.83}},
                             {21, {50.09, 15.76, 22.38}}, {22, {50.84, 15.4, 21.73}},  {43, {67.3, 10.65, 16.23}},
                             {54, {71.14, 11.46, 15.05}}, {65, {73.55, 10.62, 14.12}}};
    const ActivePicture picture(440, 120, 440 / 120.0f);
    for (const auto& [size, rows, columns, top] :
         {std::tuple{"CHART_SIZE_ROWS", 3, 22, 0.825}, {"CHART_SIZE_FULLSCREEN", 6, 11, 0.0}}) {
        show({"ic_skin_chart"}, size);
        const Frame frame = renderFlat(440, 120);
        const double height = size == std::string("CHART_SIZE_ROWS") ? 0.075 : 1.0;
        for (const Patch& patch : patches) {
            const int row = patch.index / columns, column = patch.index % columns;
            const double x = (column + 0.5) / (columns - 0.01), y = top + height * (1 - (row + 0.5) / rows);
            EXPECT_TRUE(colourNear(rgb(picture.at(frame, x, y)), labInRec709(patch.lab, reference::kD50), 2e-5))
                << size << " patch " << patch.index;
        }
    }
}

TEST_F(InputCharts, TheColourChartShowsThePublishedValuesOnBlack) {
    const std::vector<Vec> published = publishedColorChecker();
    ASSERT_EQ(published.size(), 24u);
    // In rows mode a box at the top left, 0.572 picture heights wide, or half the width of a narrower picture.
    struct Layout {
        const char* size;
        int width, height;
        double boxWidth, boxHeight;
    };
    const Layout layouts[] = {{"CHART_SIZE_ROWS", 640, 360, 0.572 * 360 / 640, 0.3033},
                              {"CHART_SIZE_ROWS", 360, 360, 0.5, 0.3033 * 0.5 / 0.572},
                              {"CHART_SIZE_FULLSCREEN", 360, 240, 1, 1}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << layout.size << " " << layout.width << " x " << layout.height);
        show({"ic_draw_colorchecker"}, layout.size);
        const ActivePicture picture(layout.width, layout.height, float(layout.width) / layout.height);
        const Frame frame = renderFlat(layout.width, layout.height);
        const auto at = [&](double x, double y) {
            return rgb(picture.at(frame, x * layout.boxWidth, y * layout.boxHeight));
        };
        for (int patch = 0; patch < 24; ++patch) {
            // The patches fill a grid inside a border of 0.01, each inset by 0.05 of its cell.
            const double x = 0.01 + 0.98 * (patch % 6 + 0.5) / 6, y = 0.01 + 0.98 * (patch / 6 + 0.5) / 4;
            // The published values are taken as relative to illuminant A.
            EXPECT_TRUE(colourNear(at(x, y), labInRec709(published[patch], reference::kA), 2e-5)) << "patch " << patch;
        }
        for (const auto& [x, y] : {std::pair{0.004, 0.5}, {0.5, 0.996}, {0.01 + 0.98 / 6, 0.3}, {0.3, 0.5}}) {
            EXPECT_EQ(at(x, y), grey(0)) << "border at " << x << ", " << y;
        }
        if (layout.boxWidth < 1) {
            EXPECT_EQ(picture.at(frame, layout.boxWidth + 0.02, 0.1), kBackground);
            EXPECT_EQ(picture.at(frame, 0.1, layout.boxHeight + 0.02), kBackground);
        }
    }
}

TEST_F(InputCharts, TheLutCubeAndTheGreyRampAreCodeValuesOfTheClip) {
    const std::pair<const char*, const char*> encodings[] = {
        {"PRIMARIES_REC709", "TF_LINEAR"}, {"PRIMARIES_REC709", "TF_REC709_OETF"}, {"PRIMARIES_DWG", "TF_DI"},
        {"PRIMARIES_AWG3", "TF_LOGC3"},    {"PRIMARIES_AP1", "TF_ACESCCT"},        {"PRIMARIES_AP0", "TF_ACESCC"}};
    // Two pixels to a cell of the cube, whose 33 squares of 33 × 33 cells lie side by side.
    const int width = 2200, height = 264;
    const ActivePicture picture(width, height, float(width) / height);
    const Frame flat(width, height, {0.4f, 0.4f, 0.4f, 1});
    for (const auto& [primaries, curve] : encodings) {
        SCOPED_TRACE(testing::Message() << primaries << " " << curve);
        instance.set({{"cs_primaries", primaries}, {"cs_transfer_function", curve}}).require("encoding");
        show({"ic_hald_image", "ic_gray_ramp", "ic_mid_gray_patch"}, "CHART_SIZE_FULLSCREEN");
        const Frame frame = render(flat);

        // The cube's band is the bottom third: red across a square, green up the band, blue from square to square.
        for (const auto& [red, green, blue] :
             {std::tuple{0, 0, 0}, {32, 32, 32}, {5, 20, 0}, {31, 1, 17}, {0, 32, 32}, {32, 0, 16}}) {
            const double x = (blue * 33 + red + 0.5) / 1089, y = 1 - (green + 0.5) / 33 / 3;
            EXPECT_TRUE(colourNear(rgb(picture.at(frame, x, y)), {red / 32.0, green / 32.0, blue / 32.0}, 1e-5))
                << red << ", " << green << ", " << blue;
        }
        // The ramp runs through every code value of its row, from the left edge to 1.0 at the right.
        const int rampRow = height / 2;
        for (int column = 0; column < width; column += 37) {
            const double x = picture.positionOf(column, rampRow).first;
            ASSERT_TRUE(colourNear(rgb(frame.at(column, height - 1 - rampRow)), grey(x), 1e-5)) << "column " << column;
        }
        EXPECT_TRUE(colourNear(rgb(frame.at(width - 1, height - 1 - rampRow)), grey(1), 1e-5));
        // Mid grey is linear light, which the clip's curve encodes.
        const double midGrey = reference::curveNamed(curve).encode(0.18);
        EXPECT_TRUE(colourNear(rgb(picture.at(frame, 0.5, 1 / 6.0)), grey(midGrey), 1e-5));
    }
}

TEST_F(InputCharts, ChartsStayInTheActivePictureAndLeaveTheBarsAlone) {
    // A photograph with every chart in rows mode, framed three ways. The bars are whole pixels, so that the chart
    // coordinate 0 falls on the last pixel of a bar.
    show(kCharts);
    const Frame source = photograph(1280, 720);
    for (const auto& [name, aspect] : {std::pair<const char*, std::optional<double>>{"full", std::nullopt},
                                       {"letterbox", 2.0},
                                       {"pillarbox", 1.5}}) {
        SCOPED_TRACE(name);
        frameAt(aspect);
        const Frame frame = render(source);
        savePicture(frame, std::string("rows-") + name);
        const ActivePicture picture(1280, 720, float(aspect.value_or(1280 / 720.0)));

        int changedOutside = 0;
        for (int row = 0; row < 720; ++row) {
            for (int column = 0; column < 1280; ++column) {
                if (picture.contains(column, row)) continue;
                changedOutside += frame.at(column, 719 - row) != source.at(column, 719 - row);
            }
        }
        EXPECT_EQ(changedOutside, 0);
        // The colour chart's black border takes the active picture's first pixel; its dark-skin patch is near.
        EXPECT_EQ(rgb(frame.at(picture.left, 719 - picture.top)), grey(0));
        const double boxWidth = std::min(0.572 / picture.aspect, 0.5);
        const double boxHeight = 0.3033 * boxWidth / (0.572 / picture.aspect);
        EXPECT_TRUE(colourNear(rgb(picture.at(frame, 0.05 * boxWidth, 0.05 * boxHeight)),
                               labInRec709({37.54, 14.37, 14.92}, reference::kA), 2e-5));
        // Mid grey is the fifth band from 0.9 up, the skin chart the sixth.
        EXPECT_TRUE(colourNear(rgb(picture.at(frame, 0.99, 0.5625)), grey(0.18), 1e-6));
        EXPECT_TRUE(colourNear(rgb(picture.at(frame, 0.005, 0.9 - 5 * 0.075 - 0.0125)),
                               labInRec709({29.39, 5.64, 8.36}, reference::kD50), 2e-5));
        EXPECT_EQ(picture.at(frame, 0.99, 0.44), picture.at(source, 0.99, 0.44));
    }
}

TEST_F(InputCharts, EveryChartFillsTheWholePictureAloneInFullscreen) {
    for (const std::string& chart : kCharts) {
        show({chart}, "CHART_SIZE_FULLSCREEN");
        const Frame frame = renderFlat(640, 360);
        savePicture(frame, chart.substr(3));
        EXPECT_EQ(std::ranges::count(frame.pixels, kBackground), 0) << chart;
    }
}

TEST_F(InputCharts, LatticeFramesTheSpatialBypassAndTheSwitchesLeaveThePictureAlone) {
    show({"ic_mid_gray_patch"}, "CHART_SIZE_FULLSCREEN");
    for (const int width : {200, 550}) EXPECT_EQ(renderFlat(width, 3), Frame(width, 3, kBackground)) << width;
    EXPECT_NE(renderFlat(201, 3), Frame(201, 3, kBackground));

    for (const auto& [name, value] :
         {std::pair{"spatial_bypass", true}, {"charts_bypass", true}, {"charts_enable", false}, {"ic_enable", false}}) {
        instance.set(name, value).require(name);
        EXPECT_EQ(renderFlat(32, 18), Frame(32, 18, kBackground)) << name;
        instance.set(name, !value).require(name);
    }
}

TEST_F(InputCharts, EveryHueGivesFiniteCharts) {
    show(kCharts, "CHART_SIZE_FULLSCREEN");
    expectFiniteOverEverySlider(instance, "ic_", rampsAndGreys());
}

}  // namespace
}  // namespace vl::test

// Curves, against its curves worked out here in double precision from their definition.
#include <cmath>

#include "tests/tools/ToolTest.h"
#include "tests/tools/film_look/CurvesPresetTable.h"

namespace vl::test {
namespace {

// Works out in double precision what the curves tool should give, and compares rendered frames
// with it. A test fills a CurveSettings, whose edits() set the shared instance. The same settings
// then go through curved(), which compresses the gamut, encodes with L, runs channelCurve per
// channel, blends and decodes with Linv. near() compares frames within a tolerance that is
// relative except close to zero. The plot test adds plotPosition() and curveCodes() to predict the
// drawn lines pixel by pixel. Zones are summed with this operator, luminance plus channel, before
// any limit is applied.
Zones operator+(const Zones& a, const Zones& b) {
    return {a.blacks + b.blacks, a.undertones + b.undertones, a.gamma + b.gamma, a.highlights + b.highlights,
            a.whites + b.whites};
}

// Linear 1 stands for 100 nits throughout. L and Linv must stay exact inverses, because
// channelCurve switches between code values and linear light several times.
double L(double linear) { return reference::curves()[TF_DI].encode(linear); }
double Linv(double code) { return reference::curves()[TF_DI].decode(code); }

struct Point {
    double x, y;
};

// The two points must differ in x. In channelCurve the limits on the knot positions see to that.
double slope(Point a, Point b) { return (b.y - a.y) / (b.x - a.x); }

/// The Hermite segment through a and b with those slopes, straight beyond them.
double hermite(double x, Point a, double da, Point b, double db) {
    // The end slopes carry on outside the segment, so codes below the black knot or above the
    // white knot still get a value, without a kink at the knot.
    if (x < a.x) return a.y + da * (x - a.x);
    if (x > b.x) return b.y + db * (x - b.x);
    // Needs a.x < b.x, as t divides by the width. The slopes are per unit of x while the cubic
    // runs over t from 0 to 1, hence the factor h on da and db below.
    const double h = b.x - a.x, t = (x - a.x) / h;
    return (2 * t * t * t - 3 * t * t + 1) * a.y + (t * t * t - 2 * t * t + t) * h * da +
           (-2 * t * t * t + 3 * t * t) * b.y + (t * t * t - t * t) * h * db;
}

/// p.y kept between the lines through lo and hi of those slopes, or on the line from lo to hi where they cross.
double clampSlope(Point p, Point lo, Point hi, double bottom, double top) {
    // With lo (0, 0), hi (1, 1), bottom 0 and top 0.5, a point at x = 0.5 is held between 0 and
    // 0.75. Crossed lines must not reach std::clamp, which requires ordered bounds.
    const double lower = lo.y + bottom * (p.x - lo.x), upper = hi.y + top * (p.x - hi.x);
    return lower >= upper ? lo.y + slope(lo, hi) * (p.x - lo.x) : std::clamp(p.y, lower, upper);
}

// The centres are stops from mid grey and the white point is in nits. The defaults match what
// controlledValues() gives, so settings that name only sliders keep the knots of a preset row.
struct CurveSettings {
    Zones luminance{}, red{}, green{}, blue{};
    double undertonesCenter = -3.5, highlightsCenter = 3.5, whitePoint = 10000, blend = 1;

    // Sets every slider, knot, the blend and the switch, so that nothing of an earlier case
    // survives on an instance that a test uses repeatedly.
    host::Instance::Edits edits() const {
        CurvesPreset row{PRESET_NEUTRAL, luminance, red, green, blue};
        host::Instance::Edits edits;
        for (const auto& [name, value] : controlledValues(row)) edits.emplace_back(name, value);
        // The centres and the white point are already in the list with their fixed values from
        // controlledValues(). These later entries have to win, or moved knots would have no
        // effect.
        edits.insert(edits.end(), {{"cu_undertones_center", undertonesCenter},
                                   {"cu_highlights_center", highlightsCenter},
                                   {"cu_white_point", whitePoint},
                                   {"cu_blend", blend},
                                   {"cu_enable", true}});
        return edits;
    }
};

// The enum value serves as the row index, so kCurvesPresets must keep its rows in enum order. Only
// the four slider groups are filled; knots and blend keep their defaults.
CurveSettings settingsOf(curves_preset_e preset) {
    const CurvesPreset& row = kCurvesPresets[preset];
    return {row.luminance, row.red, row.green, row.blue};
}

/// One channel's curve from code value to code value: the zone spline, then the midtones, the blacks and the whites.
double channelCurve(double x, const Zones& zones, const CurveSettings& s) {
    const double grey = 0.18;
    // Keeps the knots in order and apart: undertones at least one stop below grey, highlights at
    // least one above, white at least two above highlights. A centre of -0.5 becomes -1, and 0.5
    // becomes 1. With highlights at 5.5, a white point of 300 nits (about 4.06 stops) moves up to
    // 7.5 stops, which is linear 32.6.
    const double u = std::clamp(s.undertonesCenter, std::log2(1e-8 / grey) + 1, -1.0);
    const double h = std::max(s.highlightsCenter, 1.0);
    const double white = std::exp2(std::max(std::log2(s.whitePoint / 100 / grey), h + 2)) * grey;  // Linear.

    // Black, grey and white sit on the diagonal. Only the undertones and highlights knots move,
    // and only in y, by their slider in stops; the blacks and whites sliders act after the spline.
    const Point black{L(0), L(0)}, mid{L(grey), L(grey)}, top{L(white), L(white)};
    // The limit applies to the sum of luminance and channel: sliders of 1 and 1 give 3, cut to
    // 2.5, while 1 and -1 cancel to 1.
    const double gamma = std::clamp(1 + zones.gamma, 0.5, 2.5);
    Point under{L(grey * std::exp2(u)), L(grey * std::exp2(u + zones.undertones))};
    Point high{L(grey * std::exp2(h)), L(grey * std::exp2(h + zones.highlights))};
    const double blacksTarget = L(zones.blacks / 100);
    double whitesTarget = L(white * std::exp2(zones.whites));
    // Leaves the line from the undertones knot to grey a slope of at least 0.5 and keeps the knot
    // from falling below black.
    under.y = clampSlope(under, black, mid, 0, 0.5);
    // However far the whites are lowered, their target stays on or above a line of slope 0.25 from
    // grey.
    whitesTarget = std::max(whitesTarget, mid.y + 0.25 * (top.x - mid.x));
    high.y = clampSlope(high, mid, top, 0.5, 0.5);

    // The slopes are taken from the limited knots, so this has to follow the clamping. Each weight
    // is the inverse of a segment's length, which makes the shorter neighbour count more in s1.
    const double weightLeft = 1 / std::hypot(under.x - black.x, under.y - black.y);
    const double weightRight = 1 / std::hypot(mid.x - under.x, mid.y - under.y);
    // Neighbouring segments share the slope at their knot, so the spline has no kinks. With
    // neutral sliders every slope is 1 and the spline returns x itself.
    const double s0 = slope(black, under), s2 = slope(under, high), s3 = slope(mid, top);
    const double s1 = (slope(black, under) * weightLeft + slope(under, mid) * weightRight) / (weightLeft + weightRight);
    if (x <= under.x)
        x = hermite(x, black, s0, under, s1);
    else if (x <= mid.x)
        x = hermite(x, under, s1, mid, s2);
    else if (x <= high.x)
        x = hermite(x, mid, s2, high, s3);
    else
        x = hermite(x, high, s3, top, 1);

    // A power around grey, so 0.18 maps to itself: with gamma 1.65, linear 0.36 becomes 0.18 ·
    // 2^1.65, about 0.565. The sign is taken off and put back because std::pow gives NaN for a
    // negative base with a fractional exponent.
    const auto midtones = [&](double code) {
        const double linear = Linv(code) / grey;
        return L(grey * std::copysign(std::pow(std::abs(linear), gamma), linear));
    };
    x = midtones(x);
    // The blacks are added in linear light, after the midtones, so the power does not scale them:
    // a slider of 5 adds 0.05 everywhere.
    x = L(Linv(x) + Linv(blacksTarget));

    // The spline passes through the white knot, so this is where the midtones leave white. The
    // whites step then has to bring that value to its target.
    const double whiteAfterMidtones = midtones(top.y);
    // The whites step starts three stops below the lowest of the three whites. That keeps t below
    // both in and out, so the divisions further down have a positive divisor.
    const double t = Linv(std::min({whitesTarget, top.y, whiteAfterMidtones})) / 8;
    const double in = Linv(whiteAfterMidtones), out = Linv(whitesTarget);
    // Raised whites use a parabola in code values. It meets the diagonal at T with slope 1 and
    // reaches Lo at Li: with d = Li - T, the formula reduces to d²/c2 + d + T, which is Lo.
    if (out > in) {
        const double T = L(t), Li = L(in), Lo = L(out);
        // Nearly equal ends would make c2 blow up, so such a small raise counts as none.
        if (x <= T || std::abs(Li - Lo) < 1e-6) return x;
        const double c2 = (Li - T) * (Li - T) / (Lo - Li);
        return (x - T + c2 / 2) * (x - T + c2 / 2) / c2 - c2 / 4 + T;
    }
    // Lowered whites are compressed in linear light instead. The curve leaves t with slope 1 and
    // takes in to out. For in = 8.146 and out = 4.073, t is 0.509 and b about 0.15. When in equals
    // out, b is 0 and y is unchanged.
    const double y = Linv(x);
    if (y <= t) return x;
    const double b = (1 / (in - t)) * ((in - t) / (out - t) - 1);
    return L(t + (y - t) / (1 + b * (y - t)));
}

Vec curveCodes(double code, const CurveSettings& s) {
    return {channelCurve(code, s.red + s.luminance, s), channelCurve(code, s.green + s.luminance, s),
            channelCurve(code, s.blue + s.luminance, s)};
}

/// What the tool makes of a linear colour, after the gamut compressor that runs before it.
Vec curved(const Vec& rgb, const CurveSettings& s) {
    // The blend is made between code values, not linear ones, and starts from the compressed
    // colour; blend 0 therefore still differs from the raw input wherever the compressor acts.
    const Vec compressed = reference::compressGamut(rgb);
    const Zones zones[] = {s.red + s.luminance, s.green + s.luminance, s.blue + s.luminance};
    Vec result;
    for (int c = 0; c < 3; ++c) {
        const double v = L(compressed[c]);
        result[c] = Linv(v + (channelCurve(v, zones[c], s) - v) * s.blend);
    }
    return result;
}

/// Greys from below black to far above the white, then colours of every kind, some with a negative channel.
Frame greysAndColours() {
    // 99 and 101 lie either side of the default white of 10000 nits, and 8.1459 is 0.18 · 2^5.5,
    // the lowest white knot for highlights at 3.5 stops.
    const std::vector<float> greys{-0.02f, 0,    1e-4f, 0.002f,  0.01f, 0.03f, 0.09f, 0.18f, 0.25f, 0.5f, 1,
                                   2,      3.5f, 6,     8.1459f, 12,    20,    50,    99,    101,   400,  3000};
    const std::vector<Pixel> colours{{0.8f, 0.1f, 0.05f, 1},   {0.02f, 0.3f, 0.9f, 1}, {0.2f, 0.5f, 0.1f, 1},
                                     {-0.01f, 0.2f, 0.05f, 1}, {4, 2, 1, 1},           {0.01f, 0.002f, 0.005f, 1},
                                     {30, 60, 5, 1},           {0.18f, 0.18f, 0.2f, 1}};
    return makeFrame(int(greys.size()), 2, [&](int x, int y) {
        if (y == 0) return grey(greys[x]);
        return colours[x % colours.size()];
    });
}

/// Within tolerance × max(|expected|, 0.01), per channel.
testing::AssertionResult near(const Frame& actual, const std::function<Vec(const Vec&)>& expected, double tolerance,
                              const Frame& source) {
    for (size_t i = 0; i < source.pixels.size(); ++i) {
        const Vec wanted = expected(rgbOf(source.pixels[i]));
        for (int c = 0; c < 4; ++c) {
            // Alpha has to come through from the source. The condition below is negated rather
            // than turned round so that a NaN, for which any comparison is false, counts as a
            // failure.
            const double e = c < 3 ? wanted[c] : source.pixels[i][3];
            if (!(std::abs(actual.pixels[i][c] - e) <= tolerance * std::max(std::abs(e), 0.01))) {
                return testing::AssertionFailure()
                       << "channel " << c << " of pixel " << i << " (" << source.pixels[i][0] << ", "
                       << source.pixels[i][1] << ", " << source.pixels[i][2] << ") is " << actual.pixels[i][c]
                       << ", not " << e;
            }
        }
    }
    return testing::AssertionSuccess();
}

using Curves = ToolTest;

TEST_F(Curves, NeutralSlidersLeaveThePictureToTheGamutCompressorWhereverTheKnotsAre) {
    const Frame source = rampsAndGreys();
    // The third set pushes white up to 7.5 stops and the last one pulls both centres to their
    // limits, so the limits too must leave neutral sliders without effect.
    for (const auto& [under, high, white] :
         {std::tuple{-3.5, 3.5, 10000.0}, {-5.5, 2.5, 300.0}, {-2.5, 5.5, 300.0}, {-0.5, 0.5, 1000.0}}) {
        CurveSettings neutral;
        neutral.undertonesCenter = under, neutral.highlightsCenter = high, neutral.whitePoint = white;
        instance.set(neutral.edits()).require("curves");
        EXPECT_TRUE(near(render(source), reference::compressGamut, 1e-5, source))
            << under << " " << high << " " << white;
    }
}

TEST_F(Curves, GivesTheWorkedValues) {
    // The rows of greys: for each, the sliders and what a grey x becomes.
    const auto midtones = [](double g) { return [g](double x) { return 0.18 * std::pow(x / 0.18, 1 + g); }; };
    struct Case {
        const char* what;
        CurveSettings settings;
        std::function<double(double)> grey;
        std::vector<float> inputs;
    };
    // The closed forms hold only below t, where the whites step begins, which bounds the inputs.
    // With gamma 1.65, t is 12.5 and an input of 2 becomes about 9.6; with gamma 0.6, t is about
    // 1.0 and an input of 3 becomes about 0.97.
    const Case cases[] = {
        {"midtones raised", {.luminance = {.gamma = 0.65}}, midtones(0.65), {0.001f, 0.05f, 0.18f, 1, 2}},
        {"midtones lowered", {.luminance = {.gamma = -0.4}}, midtones(-0.4), {0.001f, 0.05f, 0.18f, 1, 3}},
        {"blacks raised by 5 nits",
         {.luminance = {.blacks = 5}},
         [](double x) { return x + 0.05; },
         {0, 0.001f, 0.18f, 3, 12}},
        // The white knot cannot come within two stops of the highlights knot: it stays at 0.18 · 2^5.5 · 100 nits,
        // which the lowered whites halve. Three stops below their target nothing changes.
        {"whites lowered by a stop from 300 nits",
         {.luminance = {.whites = -1}, .whitePoint = 300},
         [](double x) { return x > 1 ? x / 2 : x; },
         {0.01f, 0.18f, 0.5f, float(0.18 * std::exp2(5.5))}},
    };
    for (const Case& c : cases) {
        const Frame source = makeFrame(int(c.inputs.size()), 1, [&](int x, int) { return grey(c.inputs[x]); });
        instance.set(c.settings.edits()).require(c.what);
        EXPECT_TRUE(near(
            render(source),
            [&](const Vec& v) {
                return Vec{c.grey(v[0]), c.grey(v[1]), c.grey(v[2])};
            },
            1e-5, source))
            << c.what;
    }
}

TEST_F(Curves, EachZoneAndEachFilmStockFollowsItsCurve) {
    const Frame source = greysAndColours();
    struct Case {
        const char* what;
        CurveSettings settings;
    };
    const Case cases[] = {
        {"undertones raised", {.luminance = {.undertones = 1.5}}},
        {"undertones lowered", {.luminance = {.undertones = -3}}},
        {"highlights raised", {.luminance = {.highlights = 3}}},
        {"highlights lowered", {.luminance = {.highlights = -1.5}}},
        {"whites raised", {.luminance = {.whites = 2}}},
        {"whites lowered", {.luminance = {.whites = -4}}},
        {"blacks lowered", {.luminance = {.blacks = -2}}},
        {"midtones past their limits", {.luminance = {.gamma = 1}, .red = {.gamma = 1}, .blue = {.gamma = -1}}},
        {"each channel its own", {.red = {.gamma = 0.3}, .green = {.undertones = 0.5}, .blue = {.whites = -1}}},
        {"knots moved",
         {.luminance = {.undertones = 0.5, .highlights = -0.5},
          .undertonesCenter = -5,
          .highlightsCenter = 2.5,
          .whitePoint = 2000}},
        {"knots past their limits",
         {.luminance = {.undertones = 1, .highlights = -1}, .undertonesCenter = -0.5, .highlightsCenter = 0.5}},
        {"Kodak 2383", settingsOf(PRESET_2383)},
        {"Kodak 5219", settingsOf(PRESET_5219)},
        {"Fuji 3513 Softer", settingsOf(PRESET_3513_SOFTER)},
        {"Kodak 2383 half blended",
         [] {
             CurveSettings s = settingsOf(PRESET_2383);
             s.blend = 0.5;
             return s;
         }()},
    };
    for (const Case& c : cases) {
        instance.set(c.settings.edits()).require(c.what);
        EXPECT_TRUE(near(
            render(source), [&](const Vec& v) { return curved(v, c.settings); }, 1e-5, source))
            << c.what;
    }
}

TEST_F(Curves, MidGreyThroughAFilmStock) {
    // Mid grey keeps its place on the zone spline; the midtones leave it alone, and then the blacks lift it.
    for (const curves_preset_e preset : {PRESET_2383, PRESET_5219}) {
        const CurveSettings s = settingsOf(preset);
        instance.set(s.edits()).require("preset");
        const Pixel out = render(Frame(1, 1, {0.18f, 0.18f, 0.18f, 1})).at(0, 0);
        const Zones zones[] = {s.red + s.luminance, s.green + s.luminance, s.blue + s.luminance};
        // For the red of PRESET_2383 the blacks sum to 0.919 - 0.1 = 0.819, so grey becomes
        // 0.18819. The whites step does not interfere: even the blue target, 100 · 2^-3.52 or
        // about 8.7, puts t above 1.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], 0.18 + zones[c].blacks / 100, 1e-6) << preset << " " << c;
    }
}

TEST_F(Curves, RaisedWhitesTakeHugeValuesNoFurtherThanTheLargestFloat) {
    // A target six stops above white gives a steep parabola that goes on rising past the white
    // knot, enough for 1e6 to exceed the float range. The equality checks below would fail on an
    // infinity.
    instance.set(CurveSettings{.luminance = {.whites = 6}}.edits()).require("whites");
    const Frame out = render(row({grey(1e4f), grey(1e6f), {-1e6f, 1e6f, 0.5f, 1}}));
    EXPECT_GT(out.at(0, 0)[0], 1e5f);
    EXPECT_LT(out.at(0, 0)[0], std::numeric_limits<float>::max());
    EXPECT_EQ(out.at(1, 0)[0], std::numeric_limits<float>::max());
    EXPECT_EQ(out.at(2, 0)[1], std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isfinite(out.at(2, 0)[0]));
}

TEST_F(Curves, BlendZeroAndTheSwitchOffLeaveTheInput) {
    const Frame source = greysAndColours();
    CurveSettings unblended = settingsOf(PRESET_2383);
    unblended.blend = 0;
    instance.set(unblended.edits()).require("blend");
    EXPECT_TRUE(near(render(source), reference::compressGamut, 1e-5, source));

    // The blend goes back to 1 so that only the switch can explain the untouched picture. The
    // comparison is exact here because the gamut compressor must be off as well.
    instance.set({{"cu_blend", 1.0}, {"cu_enable", false}}).require("off");
    EXPECT_EQ(render(source), source);
}

TEST_F(Curves, EverySliderGivesFinitePixels) {
    instance.set(settingsOf(PRESET_2383).edits()).require("preset");
    expectFiniteOverEverySlider(instance, "cu_", rampsAndGreys());
}

// The plot, as its definition places it.
struct Plot {
    double x, y;  ///< Chart coordinates of a pixel, y upward; x < 0 draws nothing.
};

// The frame's row 0 ends up at the low end of y: both flips, in Y and in the return, cancel out.
Plot plotPosition(int width, int height, int column, int row, double aspect) {
    const auto chart = [&](double target) {
        const double X = column, Y = height - 1 - row;
        // For 160 × 90 and a target of 3, the bars above and below are 18.3 pixels high. For a
        // target of 1, the side bars are 35 wide and columns under 34 get a negative x. Equal
        // aspects take the second form, where column 0 has x = 1/160 rather than 0.
        if (double(width) / height < target) {
            const double top = (height - width / target) / 2;
            return Plot{X / (width - 1), (Y - top + 1) / (height - 2 * top)};
        }
        const double side = (width - height * target) / 2;
        return Plot{(X - side + 1) / (width - 2 * side), Y / (height - 1)};
    };
    Plot p = chart(aspect);
    // Pictures narrower than 2.4 keep their own x but take y from a 2.4 chart, so the curves are
    // not stretched over the full height.
    if (aspect < 2.4) p.y = chart(2.4).y;
    return {p.x, 1 - p.y};
}

TEST_F(Curves, ThePlotDrawsTheCurvesAndTheGuidesOverTheActivePicture) {
    constexpr double kHalfWidth = 0.002, kMargin = 1e-5;
    // A uniform picture means one expected background colour, computed once per case, for the
    // whole frame.
    const Frame source(160, 90, {0.18f, 0.18f, 0.18f, 1});
    struct Case {
        const char* what;
        CurveSettings settings;
        double aspect;  ///< 0 for the frame's own.
    };
    const Case cases[] = {
        {"neutral", {}, 0},
        {"neutral, pillarboxed", {.undertonesCenter = -2.5, .highlightsCenter = 5.5, .whitePoint = 300}, 1},
        {"Kodak 2383, letterboxed", settingsOf(PRESET_2383), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        instance.set(c.settings.edits()).require(c.what);
        instance
            .set({{"cu_draw_charts", true},
                  {"adv_use_timeline_aspect_ratio", c.aspect == 0},
                  {"adv_aspect_ratio_override", c.aspect ? c.aspect : 2.4}})
            .require("plot");
        const Frame plotted = render(source);
        const double aspect = c.aspect ? c.aspect : 160 / 90.0;
        const Vec picture = curved({0.18, 0.18, 0.18}, c.settings);
        // The guides stand at the settings as given, not at the limited knots. In the pillarboxed
        // case the white guide is at L(3), although the curve's white knot lies at linear 32.6.
        const double guides[] = {L(0), L(0.18 * std::exp2(c.settings.undertonesCenter)), L(0.18),
                                 L(0.18 * std::exp2(c.settings.highlightsCenter)), L(c.settings.whitePoint / 100)};
        int drawn = 0, unsure = 0;
        for (int row = 0; row < source.height; ++row) {
            for (int column = 0; column < source.width; ++column) {
                const Plot p = plotPosition(source.width, source.height, column, row, aspect);
                Vec colour{0, 0, 0};
                double weight = 0;
                bool onTheEdge = false;
                // Also notes when a line's edge is within kMargin of the pixel, where float
                // rounding may decide either way. The note is read only after all guides and
                // curves have been tried.
                const auto within = [&](double distance) {
                    onTheEdge = onTheEdge || std::abs(std::abs(distance) - kHalfWidth) < kMargin;
                    return std::abs(distance) < kHalfWidth;
                };
                if (p.x >= 0) {
                    for (double guide : guides) {
                        if (within(p.x - guide)) colour = {0.5, 0.5, 0.5}, weight = 0.4;
                    }
                    const Vec k = curveCodes(p.x, c.settings);
                    for (int ch = 0; ch < 3; ++ch) {
                        // A curve adds to its own channel on top of a guide, and the weight stays
                        // 0.4. Three coinciding curves give white, and a curve crossing a guide
                        // gives 1.5 in its channel.
                        if (within(p.y - k[ch])) colour[ch] += 1, weight = 0.4;
                    }
                }
                if (onTheEdge) {
                    ++unsure;
                    continue;
                }
                drawn += weight > 0;
                for (int ch = 0; ch < 3; ++ch) {
                    // Lines are mixed with the picture in code values and decoded afterwards.
                    const double expected = Linv(L(picture[ch]) * (1 - weight) + colour[ch] * weight);
                    ASSERT_NEAR(plotted.at(column, row)[ch], expected, 1e-5 * std::max(1.0, expected))
                        << "channel " << ch << " at column " << column << ", row " << row;
                }
            }
        }
        // Bounds the skipped pixels, so that the margin cannot hollow out the test; the next check
        // makes sure that lines were expected at all.
        EXPECT_LT(unsure, 10) << "pixels too near the edge of a line to tell";
        EXPECT_GT(drawn, 100);
    }
}

TEST_F(Curves, ThePlotIsNotDrawnWithTheSpatialBypassOrOnLatticeFrames) {
    instance.set(settingsOf(PRESET_2383).edits()).require("preset");
    // Path by path: where the plot's line passes within a rounding error of a pixel's edge, the paths' maths libraries
    // may draw that pixel differently.
    for (const RenderPath path : renderPaths()) {
        for (const int width : {160, 200}) {
            const Frame source = noiseFrame(width, 90, 0, 1);
            instance.set("cu_draw_charts", false).require("plot off");
            // The reference comes from the same path, which allows an exact comparison.
            const Frame without = renderOn(path, instance, source);
            instance.set("cu_draw_charts", true).require("plot on");
            // At width 160 the plot must first show and then vanish with the bypass. At width 200
            // the bypass stays off, and the plot must be absent all the same.
            if (width == 160) {
                EXPECT_NE(renderOn(path, instance, source), without) << "the plot should show on " << nameOf(path);
                instance.set("spatial_bypass", true).require("bypass");
            }
            EXPECT_EQ(renderOn(path, instance, source), without) << width << " on " << nameOf(path);
            // Undone here because the instance carries over to the next width and path, where a
            // bypass left on would hide the plot that should show.
            instance.set("spatial_bypass", false).require("bypass");
        }
    }
}

}  // namespace
}  // namespace vl::test

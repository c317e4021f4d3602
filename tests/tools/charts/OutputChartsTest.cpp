// The false-colour overlays on the finished picture and their legends, through the bundle in our host.
#include <limits>

#include "tests/tools/Pictures.h"
#include "tests/tools/ToolTest.h"
#include "tests/tools/charts/ChartGeometry.h"

namespace vl::test {
namespace {

using host::Instance;
using reference::grey;
using reference::mix;

// Float inputs keep these values. An output channel that is still NaN fails colourNear, because
// every comparison with NaN is false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();

Vec hsv(double hue, double saturation, double value) { return reference::fromHsv(hue, saturation, value); }

// Tests pass both the input and the expected colour through this, so that changing the working
// primaries changes the numbers but not the BT.709 colour they stand for.
Vec inGamut(const Vec& rec709, const std::string& gamut) {
    return reference::convert(rec709, reference::gamutNamed("PRIMARIES_REC709"), reference::gamutNamed(gamut));
}

/// The reference skin colour in linear BT.709, as (hue, saturation, value) of the spherical model.
Vec sphericalSkin() {
    return reference::spherical(reference::referenceSkin(reference::gamutNamed("PRIMARIES_REC709")));
}

// The angle goes into the hue slot in radians, so 80° gives (1.396, 0, 0); callers that need the
// bare number take element 0.
Vec degrees(double angle) { return {angle * std::numbers::pi / 180, 0, 0}; }
// Only the hue moves, and it is not wrapped back into one turn.
Vec turned(const Vec& spherical, double byDegrees) {
    return {spherical[0] + degrees(byDegrees)[0], spherical[1], spherical[2]};
}

/// The scene-exposure colour of a grey that many stops from mid grey.
struct SceneBand {
    int stops;
    Vec colour;
};
// Ordered from the lowest stop up, an order that legends() reuses for its chips. Every value is
// 0.18 times a power of two: hue 0 runs 0.72, 1.44, 2.88 over stops 4 to 6, which is 0.18 ×
// 2^(stops − 2).
const SceneBand kSceneBands[] = {{-6, hsv(241, 0.75, 0.09)},
                                 {-5, hsv(241, 0.75, 0.18)},
                                 {-4, hsv(180, 0.75, 0.18)},
                                 {-3, hsv(180, 0.75, 0.36)},
                                 {-2, hsv(120, 0.75, 0.18)},
                                 {-1, hsv(120, 0.75, 0.36)},
                                 {0, grey(0.18)},
                                 {1, hsv(60, 0.75, 0.36)},
                                 {2, hsv(30, 0.75, 0.72)},
                                 {3, hsv(30, 0.75, 1.44)},
                                 {4, hsv(0, 0.75, 0.72)},
                                 {5, hsv(0, 0.75, 1.44)},
                                 {6, hsv(0, 0.75, 2.88)}};

// Both colours are in the clip's own encoding and primaries, since they are compared with raw
// pixels; a test that sets another curve or gamut must convert them first.
struct Case {
    Vec in, expected;
};

// GoogleTest builds a new fixture, and so a new instance, for each test, so what one test sets
// does not reach the next. Within a test, settings stay until they are changed.
struct OutputCharts : ToolTest {
    OutputCharts() { instance.set("oc_enable", true).require("the overlay"); }

    void choose(const std::string& type) { instance.set("oc_false_color_type", type).require(type); }

    /// Each input through the overlay, in a frame too small for legends.
    void expectOverlay(const std::vector<Case>& cases, double tolerance = 1e-5) {
        // One row and one column per case, so pixels[i] is case i both going in and coming out.
        Frame source(int(cases.size()), 1);
        for (size_t i = 0; i < cases.size(); ++i) {
            const Vec& in = cases[i].in;
            source.pixels[i] = {float(in[0]), float(in[1]), float(in[2]), 1};
        }
        const Frame frame = render(source);
        for (size_t i = 0; i < cases.size(); ++i) {
            const Vec& in = cases[i].in;
            // Above 1 the tolerance grows with the expected channel: for the 23.04 expected nine
            // stops over mid grey, 1e-5 allows about 2.3e-4.
            EXPECT_TRUE(colourNear(rgb(frame.pixels[i]), cases[i].expected, tolerance))
                << "case " << i << ", in (" << in[0] << ", " << in[1] << ", " << in[2] << ")";
        }
    }
};

TEST_F(OutputCharts, SceneExposureShowsWholeStopsFromMidGrey) {
    choose("FALSE_COLOR_EXPOSURE");
    std::vector<Case> cases;
    for (const SceneBand& band : kSceneBands) cases.push_back({grey(0.18 * std::exp2(band.stops)), band.colour});
    // The edges of the bands. 0.49 stops rounds down to mid grey and 0.501 up to the first stop.
    // Nine stops carries on the top hue's doubling, 0.18 × 2^7 = 23.04. The fifth input has a mean
    // of −0.01, which has no logarithm, and is expected in the lowest hue at 0.01125; exact black
    // stays black.
    const std::vector<Case> more{
        {grey(0.18 * std::exp2(0.49)), grey(0.18)},
        {grey(0.18 * std::exp2(0.501)), hsv(60, 0.75, 0.36)},  // a half stop is grey or not by a float rounding
        {grey(0.18 * std::exp2(9)), hsv(0, 0.75, 0.18 * std::exp2(7))},
        {{0.36, 0.18, 0}, grey(0.18)},  // by the mean, whatever the colour
        {{-0.1, 0.05, 0.02}, hsv(241, 0.75, 0.18 / 16)},
        {grey(0), grey(0)},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    expectOverlay(cases);
}

TEST_F(OutputCharts, OnABt709ClipExposureShowsBandsOfDisplayCodeValue) {
    // The BT.709 curve is what turns the same overlay type from stops around mid grey into bands
    // of code value.
    instance.set({{"cs_transfer_function", "TF_REC709_OETF"}, {"oc_false_color_type", "FALSE_COLOR_EXPOSURE"}})
        .require("display");
    const reference::Curve& bt709 = reference::curveNamed("TF_REC709_OETF");
    const auto encoded = [&](const Vec& linear) {
        return Vec{bt709.encode(linear[0]), bt709.encode(linear[1]), bt709.encode(linear[2])};
    };
    // Inputs are code values, and the overlay's colours are linear light that the output encodes.
    const std::pair<Vec, Vec> codesAndColours[] = {
        {grey(0.40), grey(0.40)},        {grey(0.92), hsv(0, 0.9, 1.1)},   {grey(1.0001), grey(1)},
        {grey(-0.01), grey(0)},          {grey(0), hsv(241, 0.9, 0.5)},    {grey(0.2), hsv(180, 0.9, 0.7)},
        {grey(0.3), hsv(120, 0.9, 0.5)}, {grey(0.6), hsv(60, 0.9, 0.8)},   {grey(0.7), hsv(25, 0.9, 0.7)},
        {grey(0.945), hsv(0, 0.9, 1.1)}, {grey(0.97), hsv(330, 0.9, 0.7)}, {grey(0.88), hsv(25, 0.9, 1.1)},
        {{0.5, 0.4, 0.3}, grey(0.40)},  // by luminance
    };
    std::vector<Case> cases;
    // Only the expected side is encoded. Code 0.40 goes in as it is, while the grey of 0.40 in
    // linear light must come out as its BT.709 code, about 0.63.
    for (const auto& [codes, colour] : codesAndColours) cases.push_back({codes, encoded(colour)});
    expectOverlay(cases);
}

TEST_F(OutputCharts, SaturationShowsBandsOfBt709HsvSaturation) {
    choose("FALSE_COLOR_SAT");
    // The output keeps the input's HSV value, here 0.5, or halves it in the lower band of the
    // green and yellow pairs: saturation 0.4 gives green at 0.25, and 0.5 gives green at 0.5. A
    // saturation of 1.2 means a negative channel, 0.5 × (1 − 1.2) = −0.1, and has its own band. A
    // colour with no positive channel passes through.
    const Case rec709[] = {
        {hsv(200, 0.05, 0.5), grey(0.5)},           {hsv(200, 0.2, 0.5), hsv(240, 0.75, 0.5)},
        {hsv(200, 0.4, 0.5), hsv(120, 0.75, 0.25)}, {hsv(200, 0.5, 0.5), hsv(120, 0.75, 0.5)},
        {hsv(200, 0.7, 0.5), hsv(60, 0.75, 0.25)},  {hsv(20, 0.85, 0.5), hsv(60, 0.75, 0.5)},
        {hsv(20, 0.95, 0.5), hsv(0, 0.75, 0.5)},    {hsv(20, 1.2, 0.5), hsv(300, 0.75, 0.5)},
        {{-0.1, -0.2, -0.3}, {-0.1, -0.2, -0.3}},
    };
    // Judged in BT.709 whatever the working primaries, and drawn back in them.
    for (const char* gamut : {"PRIMARIES_REC709", "PRIMARIES_DWG", "PRIMARIES_AP0"}) {
        SCOPED_TRACE(gamut);
        instance.set("cs_primaries", gamut).require(gamut);
        std::vector<Case> cases;
        // Saturation computed from the converted numbers would differ from the BT.709 one, so an
        // overlay that judged in the working primaries would fail in the wider gamuts.
        for (const Case& c : rec709) cases.push_back({inGamut(c.in, gamut), inGamut(c.expected, gamut)});
        expectOverlay(cases);
    }
}

TEST_F(OutputCharts, NegativesMarkWhatAGradeShouldNeverProduce) {
    choose("FALSE_COLOR_NEGATIVES_INDICATOR");
    const Vec blue = hsv(240, 0.75, 1), yellow = hsv(60, 0.75, 1), green = hsv(120, 0.75, 1);
    const Vec red = hsv(0, 0.75, 1), magenta = hsv(300, 0.75, 1);
    // Several cases fix which marker wins when channels disagree: a zero channel beats a negative
    // one, and positive infinity beats both NaN and a negative. Exact zero counts as a fault when
    // another channel is above it.
    const std::vector<Case> cases{
        {{0.5, 0.2, 0.1}, {0.5, 0.2, 0.1}}, {{-0.1, 0.5, 0.5}, blue},    {{0.5, 0, 0.5}, yellow},
        {{-0.1, 0, 0.5}, yellow},           {{kNaN, 0.5, 0.5}, green},   {{0.5, -kInf, 0.5}, red},
        {{0.5, 0.5, kInf}, magenta},        {{kNaN, -1, kInf}, magenta},
    };
    expectOverlay(cases);

    // At half strength the finite pixels mix; one that is not a number shows its marker whole.
    instance.set("oc_blend", 0.5).require("blend");
    // Blue is (0.25, 0.25, 1), so the second pixel should become (0.025, 0.375, 0.7). A weighted
    // mix with NaN would itself be NaN, which is why the third must not be mixed.
    expectOverlay({{{0.5, 0.2, 0.1}, {0.5, 0.2, 0.1}},
                   {{-0.2, 0.5, 0.4}, mix({-0.2, 0.5, 0.4}, blue, 0.5)},
                   {{kNaN, 0.5, 0.5}, green}});
}

TEST_F(OutputCharts, SkinHueMarksHuesNearTheReferenceSkinColour) {
    choose("FALSE_COLOR_SKIN_HUE_INDICATOR");
    const Vec skin = sphericalSkin();
    const auto colour = [](const Vec& spherical) { return reference::fromSpherical(spherical); };
    // Even at full blend the marker covers only half: both colours are turned into linear RGB
    // first and mixed there, not in spherical coordinates.
    const auto marked = [&](const Vec& in, const Vec& marker) { return mix(colour(in), colour(marker), 0.5); };
    // The marker for hues close to the reference: the skin colour itself at twice its saturation.
    const Vec doubled{skin[0], 2 * skin[1], skin[2]};
    const Vec greenMarker{degrees(80)[0], 0.5, skin[2]}, magentaMarker{degrees(280)[0], 0.5, skin[2]};
    // 0.18 × √3 is the length of the mid-grey vector (0.18, 0.18, 0.18), and a sixteenth of it
    // lies four stops lower, at about 0.0195. At 0.95 of that, the colour has the right hue but is
    // too dark to be marked.
    const Vec dim{skin[0], skin[1], 0.18 * std::sqrt(3.0) / 16 * 0.95};
    // Offsets of 5° fall in the inner zone, 9° in the outer one, where the marker's colour tells
    // the direction, and 20° beyond both. The zones' exact edges are not pinned. The grey has no
    // hue to judge and stays as it is.
    const std::vector<Case> cases{
        {colour(skin), marked(skin, doubled)},
        {colour(turned(skin, 5)), marked(turned(skin, 5), doubled)},
        {colour(turned(skin, -5)), marked(turned(skin, -5), doubled)},
        {colour(turned(skin, 9)), marked(turned(skin, 9), greenMarker)},
        {colour(turned(skin, -9)), marked(turned(skin, -9), magentaMarker)},
        {colour(turned(skin, 20)), colour(turned(skin, 20))},
        {colour(turned(skin, -20)), colour(turned(skin, -20))},
        {colour(dim), colour(dim)},
        {grey(0.18), grey(0.18)},
    };
    expectOverlay(cases);
}

TEST_F(OutputCharts, HighlightNeutralsTurnEveryNearNeutralOrange) {
    choose("FALSE_COLOR_HIGHLIGHT_NEUTRALS");
    // The cylindrical model's orange at hue 30°, saturation 0.75 and mean 0.18, written as it is.
    const reference::Mat model{{{1, -0.5, -0.5}, {1 / 3.0, 1 / 3.0, 1 / 3.0}, {0, std::sqrt(0.75), -std::sqrt(0.75)}}};
    const double chroma = 0.18 * 3 * 0.75;
    // The rows of the model give red against the average of green and blue, the mean, and the
    // scaled difference of green and blue. With chroma 0.405 the solution is about (0.414, 0.180,
    // −0.054); the negative blue is expected as it stands.
    const Vec orange = reference::solve(
        model, {chroma * std::cos(std::numbers::pi / 6), 0.18, chroma * std::sin(std::numbers::pi / 6)});
    for (const char* gamut : {"PRIMARIES_REC709", "PRIMARIES_DWG"}) {
        SCOPED_TRACE(gamut);
        instance.set("cs_primaries", gamut).require(gamut);
        // The orange is not passed through inGamut: the same three numbers are expected in both
        // gamuts. The greys need no conversion either, as equal channels stay neutral, but the two
        // coloured inputs do. (0.5, 0.49, 0.5) is near enough to neutral to turn, (0.5, 0.2, 0.1)
        // is not.
        expectOverlay({{grey(0), orange},
                       {grey(0.01), orange},
                       {grey(10), orange},
                       {inGamut({0.5, 0.49, 0.5}, gamut), orange},
                       {inGamut({0.5, 0.2, 0.1}, gamut), inGamut({0.5, 0.2, 0.1}, gamut)}});
    }
}

TEST_F(OutputCharts, BlendMixesTheOverlayAndNothingLeavesThePictureAlone) {
    const Frame source = rampsAndGreys();
    // The blend is above zero here, so the picture is unchanged because of the type and not
    // because of the blend.
    choose("FALSE_COLOR_NONE");
    instance.set("oc_blend", 0.3).require("blend");
    EXPECT_TRUE(framesNear(render(source), source, 1e-6));

    choose("FALSE_COLOR_EXPOSURE");
    instance.set("oc_blend", 0.0).require("blend");
    EXPECT_EQ(render(source), source);
    instance.set("oc_blend", 1.0).require("blend");
    // The fully blended frame serves as the overlay's colour from which the quarter blend is
    // predicted, pixel by pixel.
    const Frame whole = render(source);
    instance.set("oc_blend", 0.25).require("blend");
    const Frame quarter = render(source);
    for (size_t i = 0; i < source.pixels.size(); ++i) {
        const Vec expected = mix(rgb(source.pixels[i]), rgb(whole.pixels[i]), 0.25);
        ASSERT_TRUE(colourNear(rgb(quarter.pixels[i]), expected, 1e-5)) << "pixel " << i;
    }

    // The exposure overlay is still chosen at blend 0.25, so a switch that did nothing would show.
    // Each one is put back afterwards, so that the next is tested alone.
    for (const auto& [name, value] :
         {std::pair{"oc_enable", false}, {"charts_bypass", true}, {"charts_enable", false}}) {
        instance.set(name, value).require(name);
        EXPECT_EQ(render(source), source) << name;
        instance.set(name, !value).require(name);
    }
}

/// A legend's chips from the bottom up: their overlay colours in linear light, and the ink of their labels.
struct Legend {
    const char* type;
    const char* curve;  ///< The clip's encoding.
    bool narrow;        ///< As wide on screen as the others at every aspect ratio, or 0.075 of the picture's width.
    std::vector<Vec> chips;
    std::vector<Vec> inks;
};

// Other tests pick entries by position, the scene exposure at 0 and the negatives at 3, so new
// legends belong at the end.
std::vector<Legend> legends() {
    const Vec black = grey(0);
    const Vec skin = sphericalSkin();
    // A chip shows what the overlay makes of the skin colour turned by `offset` degrees: half that
    // colour and half the marker, as on the picture.
    const auto skinChip = [&](double offset, const Vec& marker) {
        return mix(reference::fromSpherical(turned(skin, offset)), reference::fromSpherical(marker), 0.5);
    };
    std::vector<Vec> scene;
    for (const SceneBand& band : kSceneBands) scene.push_back(band.colour);
    // One ink for each of the 14 chips of the display legend; black ink would vanish on the lowest
    // chip, which is black itself.
    std::vector<Vec> displayInks(14, black);
    displayInks[0] = grey(0.18);  // on a black chip
    return {
        {"FALSE_COLOR_EXPOSURE", "TF_LINEAR", false, scene, std::vector<Vec>(13, black)},
        {"FALSE_COLOR_EXPOSURE",
         "TF_REC709_OETF",
         true,
         {black, hsv(241, 0.9, 0.5), hsv(180, 0.9, 0.5), hsv(180, 0.9, 0.7), hsv(120, 0.9, 0.5), grey(0.4),
          hsv(60, 0.9, 0.6), hsv(60, 0.9, 0.8), hsv(25, 0.9, 0.7), hsv(25, 0.9, 0.9), hsv(25, 0.9, 1.1),
          hsv(0, 0.9, 1.1), hsv(330, 0.9, 0.7), grey(1)},
         displayInks},
        {"FALSE_COLOR_SAT",
         "TF_LINEAR",
         true,
         {grey(0.18), hsv(240, 0.75, 0.18), hsv(120, 0.75, 0.09), hsv(120, 0.75, 0.18), hsv(60, 0.75, 0.09),
          hsv(60, 0.75, 0.18), hsv(0, 0.75, 0.18), hsv(300, 0.75, 0.18)},
         std::vector<Vec>(8, black)},
        {"FALSE_COLOR_NEGATIVES_INDICATOR",
         "TF_LINEAR",
         true,
         {hsv(240, 0.75, 1), hsv(60, 0.75, 1), hsv(120, 0.75, 1), hsv(0, 0.75, 1), hsv(300, 0.75, 1)},
         std::vector<Vec>(5, black)},
        {"FALSE_COLOR_SKIN_HUE_INDICATOR",
         "TF_LINEAR",
         true,
         {skinChip(-10, {degrees(280)[0], 0.5, skin[2]}), skinChip(0, {skin[0], 2 * skin[1], skin[2]}),
          skinChip(10, {degrees(80)[0], 0.5, skin[2]})},
         std::vector<Vec>(3, black)},
    };
}

// Legend colours are listed in linear light, but a frame holds code values of the clip, so chips
// and inks pass through here before they are compared.
Vec encoded(const Vec& linear, const std::string& curve) {
    const reference::Curve& c = reference::curveNamed(curve);
    return {c.encode(linear[0]), c.encode(linear[1]), c.encode(linear[2])};
}

/// Where the legends stand in a frame: across its active picture, and down a 2.40 band of it at most.
struct LegendPlace {
    // On a full 1280 × 720 frame `across` spans the whole width, while `down` is a 2.40 picture
    // 533 rows high, from row 93 to row 626. For pictures of 2.40 and wider the two are the same.
    LegendPlace(int width, int height, float aspect)
        : across(width, height, aspect), down(width, height, std::max(aspect, 2.4f)) {}

    /// The frame's pixel at a position of the legend's coordinates.
    const Pixel& at(const Frame& frame, double x, double y) const {
        // pixelAt takes its column from x alone and its row from y alone, so the 0.5 in each call
        // is only a filler.
        const int column = across.pixelAt(x, 0.5).first, row = down.pixelAt(0.5, y).second;
        return frame.at(column, frame.height - 1 - row);
    }

    // A narrow legend is 0.075 × 2.4 = 0.18 picture heights wide whatever the aspect ratio. At
    // 1280 × 720 that is 0.10125 of the width, about 130 pixels, against 96 for the other kind; at
    // 2.40 they agree.
    double width(const Legend& legend) const { return legend.narrow ? 0.075 * 2.4 / across.aspect : 0.075; }

    ActivePicture across, down;
};

/// The middle of chip k of n, from the bottom.
double chipMiddle(int k, int n) { return 0.05 + 0.9 * (n - k - 0.5) / n; }
/// Above its label, whose ink starts 3/16 of the text height under the text's top.
double chipTop(int k, int n) { return chipMiddle(k, n) - 0.4 * 0.9 / n; }

// Tests depend on these numbers. The mean, 0.3, is 0.74 stops over mid grey and so rounds to the
// band of stop 1; and with every channel above zero, the negatives overlay leaves the colour
// alone.
constexpr Pixel kFlat{0.4f, 0.3f, 0.2f, 1};

TEST_F(OutputCharts, EachLegendShowsItsOverlaysColoursWithLabels) {
    const Frame source(1280, 720, kFlat);
    const LegendPlace place(1280, 720, 1280 / 720.0f);
    for (const Legend& legend : legends()) {
        SCOPED_TRACE(testing::Message() << legend.type << " " << legend.curve);
        // Type and curve are set together, because the curve decides which of the two exposure
        // legends is drawn.
        instance.set({{"oc_false_color_type", legend.type}, {"cs_transfer_function", legend.curve}}).require("type");
        const Frame frame = render(source);
        const int n = int(legend.chips.size());
        const double width = place.width(legend);
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(testing::Message() << "chip " << k);
            const Vec chip = encoded(legend.chips[k], legend.curve), ink = encoded(legend.inks[k], legend.curve);
            // Labels stay clear of the chip's right end.
            EXPECT_TRUE(colourNear(rgb(place.at(frame, 0.92 * width, chipMiddle(k, n))), chip, 1e-5));
            // Across the chip, every pixel is the chip's colour or the label's ink, and some are ink.
            int inked = 0, other = 0;
            // The samples span 0.4 of a chip's height on either side of its middle, which keeps
            // them off the neighbouring chips, in steps a little over one pixel: 1.28 columns and
            // 1.07 rows.
            for (double x = 0.0005; x < width; x += 0.001) {
                for (double y = chipMiddle(k, n) - 0.4 * 0.9 / n; y < chipMiddle(k, n) + 0.4 * 0.9 / n; y += 0.002) {
                    const Vec pixel = rgb(place.at(frame, x, y));
                    // The ink is tried first, and what is neither ink nor chip counts as `other`;
                    // a label with softened edges would therefore fail.
                    if (colourNear(pixel, ink, 1e-6)) {
                        ++inked;
                    } else {
                        other += !colourNear(pixel, chip, 1e-5);
                    }
                }
            }
            EXPECT_GT(inked, 0);
            EXPECT_EQ(other, 0);
        }
        // Outside the box the overlay goes on.
        const Vec overlay = rgb(place.at(frame, 0.5, 0.5));
        // The chips fill y from 0.05 to 0.95, so these three points lie just right of, above and
        // below the box. The source is flat, so the overlay there must equal the one at the centre
        // exactly.
        EXPECT_EQ(rgb(place.at(frame, width + 0.004, 0.5)), overlay);
        EXPECT_EQ(rgb(place.at(frame, 0.9 * width, 0.045)), overlay);
        EXPECT_EQ(rgb(place.at(frame, 0.9 * width, 0.955)), overlay);
    }
}

TEST_F(OutputCharts, LegendsStandInTheActivePictureAndTheOverlayCoversTheFrame) {
    choose("FALSE_COLOR_EXPOSURE");
    const Legend scene = legends()[0];
    const Vec overlay = hsv(60, 0.75, 0.36);  // of the flat colour, whose mean is a stop over mid grey
    struct Framing {
        const char* name;
        int width, height;
        std::optional<double> aspect;
    };
    // The first two have a picture narrower than 2.40, so the legend takes a 2.40 band of it; in
    // the last two it takes the picture's full height. The 2.0 letterbox has 640 rows between bars
    // of 40.
    const Framing framings[] = {{"letterbox", 1280, 720, 2.0},
                                {"pillarbox", 1280, 720, 1.5},
                                {"wider than 2.40", 1300, 500, std::nullopt},
                                {"letterbox wider than 2.40", 1280, 720, 3.0}};
    for (const Framing& framing : framings) {
        SCOPED_TRACE(framing.name);
        // Without an aspect ratio the frame's own is used, and the 2.4 written to the override
        // only fills the field.
        instance
            .set({{"adv_use_timeline_aspect_ratio", !framing.aspect},
                  {"adv_aspect_ratio_override", framing.aspect.value_or(2.4)}})
            .require("aspect");
        const Frame frame = render(Frame(framing.width, framing.height, kFlat));
        const LegendPlace place(framing.width, framing.height,
                                float(framing.aspect.value_or(double(framing.width) / framing.height)));
        // The bottom, middle and top chips, sampled above their labels so that no ink is hit.
        for (const int k : {0, 6, 12}) {
            EXPECT_TRUE(colourNear(rgb(place.at(frame, 0.9 * 0.075, chipTop(k, 13))), scene.chips[k], 1e-5)) << k;
        }
        EXPECT_TRUE(colourNear(rgb(place.at(frame, 0.9 * 0.075, 0.045)), overlay, 1e-5));
        EXPECT_TRUE(colourNear(rgb(place.at(frame, 0.9 * 0.075, 0.955)), overlay, 1e-5));
        // Every pixel of the bars takes the overlay, and none of the legend.
        int others = 0;
        const ActivePicture& picture = place.across;
        for (int row = 0; row < framing.height; ++row) {
            for (int column = 0; column < framing.width; ++column) {
                // Only the bars are counted; the framing without an aspect ratio has none.
                if (picture.contains(column, row)) continue;
                others += !colourNear(rgb(frame.at(column, framing.height - 1 - row)), overlay, 1e-6);
            }
        }
        EXPECT_EQ(others, 0);
    }
}

TEST_F(OutputCharts, LegendsAppearOnlyOnFramesLargeEnoughAndNotOnLattices) {
    choose("FALSE_COLOR_NEGATIVES_INDICATOR");  // whose label "<0" leaves most of its bottom chip clear
    const Legend negatives = legends()[3];
    struct Size {
        int width, height;
        Instance::Edits settings;
        bool legend;
    };
    // One side over 600 is enough, whichever it is, and 600 × 600 just misses. The last three rows
    // are large enough by size, so something else must be what hides the legend.
    const Size sizes[] = {{601, 400, {}, true},
                          {400, 601, {}, true},
                          {600, 600, {}, false},
                          {550, 700, {}, false},  // the host's lattice of 65 points
                          {700, 400, {{"oc_hide_legends", true}}, false},
                          {700, 400, {{"spatial_bypass", true}}, false}};
    // Samples the clear right end of the lowest chip. Without a legend the same point shows the
    // flat colour, which this overlay does not touch.
    const auto bottomChip = [&](const Frame& frame) {
        const LegendPlace place(frame.width, frame.height, float(frame.width) / frame.height);
        return rgb(place.at(frame, 0.9 * place.width(negatives), chipMiddle(0, 5)));
    };
    for (const auto& [width, height, settings, legend] : sizes) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        if (!settings.empty()) instance.set(settings).require("settings");
        const Frame frame = render(Frame(width, height, kFlat));
        EXPECT_TRUE(colourNear(bottomChip(frame), legend ? negatives.chips[0] : rgb(kFlat), 1e-5));
        // Setting 0 turns the switch off again. Otherwise oc_hide_legends would still be on in the
        // last row, which would then pass whatever spatial_bypass did.
        for (auto [name, value] : settings) instance.set(name, 0).require(name);
    }

    // At half strength, legends are half transparent too.
    instance.set("oc_blend", 0.5).require("blend");
    // Flat (0.4, 0.3, 0.2) and the blue chip (0.25, 0.25, 1) meet halfway at (0.325, 0.275, 0.6).
    EXPECT_TRUE(colourNear(bottomChip(render(Frame(700, 400, kFlat))), mix(rgb(kFlat), negatives.chips[0], 0.5), 1e-5));
}

TEST_F(OutputCharts, EveryOverlayStaysFiniteOverTheBlend) {
    for (const char* type : {"FALSE_COLOR_SKIN_HUE_INDICATOR", "FALSE_COLOR_NEGATIVES_INDICATOR",
                             "FALSE_COLOR_EXPOSURE", "FALSE_COLOR_SAT", "FALSE_COLOR_HIGHLIGHT_NEUTRALS"}) {
        SCOPED_TRACE(type);
        choose(type);
        // The sweep moves the double parameters only, so each overlay type has to be chosen by
        // hand before it.
        expectFiniteOverEverySlider(instance, "oc_", rampsAndGreys());
    }
}

TEST_F(OutputCharts, PicturesOfEveryOverlay) {
    const Frame source = photograph(1280, 720);
    const std::pair<const char*, const char*> overlays[] = {{"FALSE_COLOR_SKIN_HUE_INDICATOR", "TF_LINEAR"},
                                                            {"FALSE_COLOR_NEGATIVES_INDICATOR", "TF_LINEAR"},
                                                            {"FALSE_COLOR_EXPOSURE", "TF_LINEAR"},
                                                            {"FALSE_COLOR_EXPOSURE", "TF_REC709_OETF"},
                                                            {"FALSE_COLOR_SAT", "TF_LINEAR"},
                                                            {"FALSE_COLOR_HIGHLIGHT_NEUTRALS", "TF_LINEAR"}};
    for (const auto& [type, curve] : overlays) {
        instance.set({{"oc_false_color_type", type}, {"cs_transfer_function", curve}}).require(type);
        // Code values of the photograph's own encoding go in and come back.
        const reference::Curve& encoding = reference::curveNamed(curve);
        Frame in = source;
        for (Pixel& pixel : in.pixels) {
            // Only the three colour channels are encoded, and alpha is left as it is.
            for (int c = 0; c < 3; ++c) pixel[c] = float(encoding.encode(pixel[c]));
        }
        Frame frame = render(in);
        for (Pixel& pixel : frame.pixels) {
            for (int c = 0; c < 3; ++c) pixel[c] = float(encoding.decode(pixel[c]));
        }
        // Dropping 12 characters removes "FALSE_COLOR_". The suffix keeps the two exposure
        // pictures from sharing a name.
        savePicture(frame, std::string(type).substr(12) + (curve == std::string("TF_LINEAR") ? "" : "-display"));
        // Compared after decoding, in linear light, so that a difference comes from the overlay
        // and not from the encoding.
        EXPECT_FALSE(framesNear(frame, source, 1e-3)) << type;
    }
}

}  // namespace
}  // namespace vl::test

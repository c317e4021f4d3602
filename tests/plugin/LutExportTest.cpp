// LUT export through the bundle in our host: the files it writes, and what they do to colours.
#include <OpenColorIO/OpenColorIO.h>

#include <charconv>
#include <cmath>

#include "tests/support/RenderPaths.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

namespace OCIO = OCIO_NAMESPACE;

using Rgb = std::array<double, 3>;

// Filled by readCube. `points` stays 0 unless seven header lines were read, so a caller has to
// know the file is whole before it uses `at` or `apply`.
struct Cube {
    std::vector<std::string> header;  ///< Its first seven lines.
    int points = 0;
    std::vector<Rgb> values;  ///< Red fastest.

    // At 33 points, one step in red moves the index by 1, in green by 33 and in blue by 1089. The
    // checked `values.at` throws past the end of a short file, but a red or green index that is
    // too large can still land on a neighbouring row unnoticed.
    const Rgb& at(int r, int g, int b) const { return values.at(r + points * (g + points * b)); }

    /// Trilinear interpolation between the eight lattice points around a colour, clamped to the cube.
    Rgb apply(const Rgb& colour) const {
        std::array<int, 3> low;
        Rgb weight;
        for (int c = 0; c < 3; ++c) {
            const double position = std::clamp(colour[c], 0.0, 1.0) * (points - 1);
            // Capping the lower point at `points - 2` keeps an upper neighbour inside the cube.
            // Full white at 33 points has position 32, so it takes low 31 with weight 1 rather
            // than low 32, whose neighbour would be 33.
            low[c] = std::min(static_cast<int>(position), points - 2);
            weight[c] = position - low[c];
        }
        Rgb result{};
        for (int corner = 0; corner < 8; ++corner) {
            double share = 1;
            std::array<int, 3> at = low;
            for (int c = 0; c < 3; ++c) {
                // The three bits of `corner` pick the lower or upper neighbour per channel: corner
                // 5, binary 101, is high in red and blue and low in green. The eight shares add up
                // to 1.
                const bool high = corner >> c & 1;
                share *= high ? weight[c] : 1 - weight[c];
                at[c] += high;
            }
            // The local array `at` hides the method of the same name, hence `this->`.
            const Rgb& value = this->at(at[0], at[1], at[2]);
            for (int c = 0; c < 3; ++c) result[c] += share * value[c];
        }
        return result;
    }
};

/// Checks every line's form while it reads: three numbers, each with exactly eight decimals, one space apart.
Cube readCube(const std::filesystem::path& path) {
    const std::string text = readText(path);
    EXPECT_TRUE(text.ends_with('\n'));
    Cube cube;
    size_t start = 0;
    int malformed = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // The first seven lines are kept as they are, blank ones included, and their form is left
        // for the tests to compare with headerOf. The checks on numbers start with the eighth
        // line.
        if (cube.header.size() < 7) {
            cube.header.emplace_back(line);
            continue;
        }
        Rgb value{};
        const char* cursor = line.data();
        for (int c = 0; c < 3; ++c) {
            const auto [next, error] = std::from_chars(cursor, line.data() + line.size(), value[c]);
            const char* point = std::find(cursor, next, '.');
            // The point and eight digits make nine characters: in "0.03125000" the point is at 1
            // and the number ends at 10. Without a point, `find` returns `next`, the difference is
            // 0 and the number counts as malformed. The first two numbers must be followed by a
            // space and the third must end the line. A second space fails too, as `from_chars`
            // skips none.
            if (error != std::errc() || next - point != 9 || (c < 2 ? *next != ' ' : next != line.end())) ++malformed;
            cursor = next + 1;
        }
        cube.values.push_back(value);
    }
    // Checked once after the loop, so that a badly written file gives one failure with a count and
    // not one for each of up to two million lines.
    EXPECT_EQ(malformed, 0);
    // "LUT_3D_SIZE " takes twelve characters, so the number starts at offset 12. `from_chars`
    // stops at the first character that is no digit, so sizes of two and three digits both fit the
    // range.
    if (cube.header.size() == 7) std::from_chars(cube.header[5].data() + 12, cube.header[5].data() + 16, cube.points);
    return cube;
}

// The seven entries must agree with the seven lines readCube sets aside, and the size has to stay
// at index 5, where readCube looks for it.
std::vector<std::string> headerOf(const std::string& primaries, const std::string& transfer, int points) {
    return {"# Generated in Vireloom",
            "",
            "# Primaries: " + primaries,
            "# Transfer Function: " + transfer,
            "",
            "LUT_3D_SIZE " + std::to_string(points),
            ""};
}

class LutExport : public testing::Test {
protected:
    /// Presses the button, and answers the chooser with a file that did not exist.
    Cube exportLut(const char* button) {
        // The counter gives each export in a test its own name, 1.cube and then 2.cube, so a
        // second export cannot be mistaken for the first one's file.
        const std::filesystem::path file = standIns.folder() / (std::to_string(++exports) + ".cube");
        // The answer must be in place before the press, because readCube opens the file as soon as
        // `press` returns.
        standIns.add("zenity", file.string() + "\n");
        instance.press(button).require("exporting");
        EXPECT_EQ(standIns.arguments("zenity").at(0), "--file-selection") << "no message follows the chooser";
        // Kept for tests that need the file itself, to compare its raw text or to hand it to
        // OpenColorIO.
        lastFile = file;
        return readCube(file);
    }

    void switchEverySectionOff() {
        instance.set({{"film_look_enable", false},
                      {"shot_corrections_enable", false},
                      {"film_traits_enable", false},
                      {"charts_enable", false}});
    }

    StandIns standIns{false};
    // Members are built in the order they are declared and destroyed in reverse, so the plug-in
    // has to come before the instance made from it.
    host::Plugin plugin{host::openBundle(VIRELOOM_BUNDLE).at(0)};
    host::Instance instance{plugin};
    std::filesystem::path lastFile;
    int exports = 0;
};

TEST_F(LutExport, WithEveryToolOffEachSizeIsTheLatticeItself) {
    switchEverySectionOff();
    instance.set({{"cs_primaries", "PRIMARIES_REC709"}, {"cs_transfer_function", "TF_LINEAR"}});
    for (const auto& [button, points] :
         {std::pair{"lut_33_button", 33}, {"lut_65_button", 65}, {"lut_129_button", 129}}) {
        SCOPED_TRACE(button);
        const Cube cube = exportLut(button);
        EXPECT_EQ(cube.header, headerOf("Rec709", "Linear", points));
        ASSERT_EQ(cube.values.size(), size_t(points) * points * points);
        double worst = 0;
        for (int b = 0; b < points; ++b) {
            for (int g = 0; g < points; ++g) {
                for (int r = 0; r < points; ++r) {
                    // Dividing by `points - 1` puts the first point at 0 and the last at exactly
                    // 1; at 33 points the step is 1/32, or 0.03125.
                    const Rgb lattice{double(r) / (points - 1), double(g) / (points - 1), double(b) / (points - 1)};
                    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(cube.at(r, g, b)[c] - lattice[c]));
                }
            }
        }
        // Writing eight decimals rounds by at most 5e-9, so nearly all of this limit is left to
        // the render.
        EXPECT_LT(worst, 1e-7);
    }
    const std::string text = readText(lastFile);
    // `lastFile` is now the 129-point export: seven header lines and one line for each point.
    EXPECT_EQ(std::ranges::count(text, '\n'), 7 + 129 * 129 * 129);
    EXPECT_TRUE(text.ends_with("\n") && !text.ends_with("\n\n"));
}

TEST_F(LutExport, TheDefaultEncodingIsNamedAndComesBackWithinFloatPrecision) {
    switchEverySectionOff();
    const Cube cube = exportLut("lut_33_button");
    EXPECT_EQ(cube.header, headerOf("DWG", "DaVinci Intermediate", 33));
    const std::vector<std::string> lines = splitText(readText(lastFile), '\n');
    EXPECT_EQ(lines.at(7), "0.00000000 0.00000000 0.00000000");
    EXPECT_EQ(lines.at(8), "0.03125000 0.00000000 0.00000000");
    // Index 7 is the first colour, so the first step in green comes one full row of red later, and
    // the first step in blue one full plane later.
    EXPECT_EQ(lines.at(7 + 33), "0.00000000 0.03125000 0.00000000");
    EXPECT_EQ(lines.at(7 + 33 * 33), "0.00000000 0.00000000 0.03125000");
    for (size_t i = 0; i < cube.values.size(); ++i) {
        // Undoes the index of `Cube::at`. For i = 1123, red is 1123 % 33 = 1, green is 34 % 33 = 1
        // and blue is 1123 / 1089 = 1, so all three channels are 0.03125.
        const Rgb lattice{(i % 33) / 32.0, (i / 33 % 33) / 32.0, (i / (33 * 33)) / 32.0};
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(cube.values[i][c], lattice[c], 2e-6) << i;
    }
}

/// A look of colour tools, with spatial tools on that the LUT must leave out.
const host::Instance::Edits kLook{
    {"film_traits_enable", true}, {"cu_enable", true},           {"cu_preset", "PRESET_2383"},
    {"ht_enable", true},          {"ga_enable", true},           {"ga_global_sat", 1.3},
    {"ga_global_temp", -800.0},   {"ga_global_exp", 0.4},        {"cc_enable", true},
    {"cc_target_hue", 40.0},      {"st_enable", true},           {"st_rad_skin", 0.2},
    {"fd_enable", true},          {"fd_global_density", 0.5},    {"gr_enable", true},
    {"ha_enable", true},          {"df_enable", true},           {"dr_enable", true},
    {"le_enable", true},          {"le_vignette_intensity", 0.8}};

// Leaves alpha out, and expects `b` to have at least as many pixels as `a`.
double largestDifference(const Frame& a, const Frame& b) {
    double largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        for (int c = 0; c < 3; ++c) largest = std::max(largest, double(std::abs(a.pixels[i][c] - b.pixels[i][c])));
    }
    return largest;
}

// Between its points a 65-point LUT of this look strays from the look by 1.4e-4 on average and by 3.0e-3 at most.
// That is trilinear interpolation's own error: refining the lattice to 129 points cuts the average by four (3.7e-5)
// and the largest by three (1.0e-3); at 33 points they are 5.6e-4 and 9.3e-3.
constexpr double kLargestTrilinearError = 5e-3, kMeanTrilinearError = 2e-4;

TEST_F(LutExport, ALookThroughItsLutMatchesTheFrameWithTheSpatialToolsOff) {
    for (const auto& edit : kLook) instance.set(edit.first, edit.second).require(edit.first);
    const Frame noise = opaque(noiseFrame(48, 32, 0, 1));
    // Every lattice point of one diagonal band of the 65-point cube.
    const Frame points = makeFrame(65, 65, [](int x, int y) {
        // Each pair of red and green occurs once, with a blue derived from both: x = 10, y = 3
        // gives 73 % 65 = 8, or 0.125. Division by 64 is exact in floats, so each pixel sits on a
        // lattice point and no interpolation enters the comparison.
        return Pixel{x / 64.0f, y / 64.0f, static_cast<float>((7 * x + y) % 65) / 64.0f, 1};
    });
    instance.set("spatial_bypass", true);
    const Frame expected = renderOn(RenderPath::OpenCLQueue, instance, noise);
    const Frame expectedPoints = renderOn(RenderPath::OpenCLQueue, instance, points);
    // The bypass goes off again before the export, so the LUT has to leave the spatial tools out
    // by itself. The check that follows shows they do alter this frame; otherwise the test would
    // prove nothing.
    instance.set("spatial_bypass", false);
    EXPECT_GT(largestDifference(renderOn(RenderPath::OpenCLQueue, instance, noise), expected), 1e-3)
        << "the spatial tools change the frame";

    const Cube cube = exportLut("lut_65_button");
    double atPoints = 0;
    for (int y = 0; y < 65; ++y) {
        for (int x = 0; x < 65; ++x) {
            // The blue index must use the same formula as the `points` frame above.
            const Rgb& value = cube.at(x, y, (7 * x + y) % 65);
            for (int c = 0; c < 3; ++c) atPoints = std::max(atPoints, std::abs(value[c] - expectedPoints.at(x, y)[c]));
        }
    }
    EXPECT_LT(atPoints, 1e-6) << "at its own points the LUT is the render";

    OCIO::FileTransformRcPtr file = OCIO::FileTransform::Create();
    file->setSrc(lastFile.c_str());
    // For a 3D LUT this is trilinear, the same method as `Cube::apply`, so the two results can be
    // held to a much tighter limit than the interpolation error.
    file->setInterpolation(OCIO::INTERP_LINEAR);
    const OCIO::ConstCPUProcessorRcPtr ocio = OCIO::Config::CreateRaw()->getProcessor(file)->getDefaultCPUProcessor();

    double largest = 0, sum = 0, ofOcio = 0, change = 0;
    for (size_t i = 0; i < noise.pixels.size(); ++i) {
        const Pixel& in = noise.pixels[i];
        const Rgb ours = cube.apply({in[0], in[1], in[2]});
        // `applyRGB` overwrites the array it is given, so it works on a copy of the pixel.
        float theirs[3] = {in[0], in[1], in[2]};
        ocio->applyRGB(theirs);
        for (int c = 0; c < 3; ++c) {
            const double error = std::abs(ours[c] - expected.pixels[i][c]);
            largest = std::max(largest, error);
            sum += error;
            ofOcio = std::max(ofOcio, std::abs(double(theirs[c]) - ours[c]));
            change = std::max(change, double(std::abs(expected.pixels[i][c] - in[c])));
        }
    }
    EXPECT_GT(change, 0.05) << "the look must do something";
    EXPECT_LT(largest, kLargestTrilinearError);
    EXPECT_LT(sum / (3 * noise.pixels.size()), kMeanTrilinearError);
    EXPECT_LT(ofOcio, 1e-5) << "OpenColorIO reads the file as we do";
}

TEST_F(LutExport, AfterAFrameOnMetalTheLutIsRenderedOnMetalAlike) {
    for (const auto& edit : kLook) instance.set(edit.first, edit.second).require(edit.first);
    // Only the path of the render matters here. The frame is small and its result is dropped.
    const Frame frame = noiseFrame(8, 8);
    renderOn(RenderPath::OpenCLQueue, instance, frame);
    const Cube onOpenCL = exportLut("lut_33_button");
    renderOn(RenderPath::Metal, instance, frame);
    const Cube onMetal = exportLut("lut_33_button");
    ASSERT_EQ(onMetal.values.size(), onOpenCL.values.size());
    for (size_t i = 0; i < onMetal.values.size(); ++i) {
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(onMetal.values[i][c], onOpenCL.values[i][c], 1e-5) << i;
    }
}

}  // namespace
}  // namespace vl::test

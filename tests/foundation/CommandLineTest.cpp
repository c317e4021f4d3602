#include <fstream>
#include <nlohmann/json.hpp>

#include "host/ImageFile.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using testing::HasSubstr;
using Words = std::vector<std::string>;

struct CommandLine : testing::Test {
    CommandLine() { host::writeImage(input, source); }

    /// Runs the program with the gain plug-in on its search path.
    static ProcessResult run(Words words) {
        words.insert(words.begin(), {"env", "OFX_PLUGIN_PATH=/nowhere:" GAIN_BUNDLE "/..", HOST_PROGRAM});
        return runProcess(words);
    }

    const std::filesystem::path folder = scratchFolder();
    const std::string input = folder / "in.exr";
    const Frame source = noiseFrame(7, 5);
};

TEST_F(CommandLine, ListsAndDescribesPlugins) {
    EXPECT_THAT(run({"list"}).output, HasSubstr("com.vl.test-gain 2.3 "));

    const ProcessResult described = run({"describe", "--path", GAIN_BUNDLE, "--context", "general"});
    ASSERT_EQ(described.exitCode, 0) << described.output;
    EXPECT_EQ(nlohmann::json::parse(described.output)["parameters"][0]["properties"]["OfxParamPropDefault"], 0.5);
}

TEST_F(CommandLine, RendersToEachFileFormatOnEitherPath) {
    Frame expected = source;
    for (Pixel& p : expected.pixels) p = {p[0] / 4, p[1] / 4, p[2] / 4, p[3]};
    const std::tuple<const char*, const char*, double, const char*> cases[] = {
        {"out.exr", "--opencl", 0, "1"}, {"out.tif", "--cpu", 0, "1"},     {"out.png", "--cpu", 1e-5, "1"},
        {"out.dpx", "--cpu", 1e-5, "1"}, {"many.exr", "--opencl", 0, "4"}, {"many.tif", "--cpu", 0, "4"}};
    for (const auto& [name, path, tolerance, instances] : cases) {
        const ProcessResult result = run({"render", input, folder / name, path, "--plugin", "com.vl.test-gain", "--set",
                                          "bypass=false", "--set", "gain=0.25", "--instances", instances});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_TRUE(framesNear(host::readImage(folder / name), expected, tolerance)) << name;
    }
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutput) {
    const std::pair<Words, const char*> cases[] = {
        {{"--help"}, "usage: vireloom-host COMMAND"},
        {{"-h"}, "render     an image file"},
        {{"render", "-h"}, "usage: vireloom-host render INPUT OUTPUT"},
        {{"describe", "--help"}, "--context NAME"},
        {{"list", "--help"}, "--path FOLDER"},
        {{"--version"}, "vireloom-host 1.0.0 (OpenFX 1.5)"},
    };
    for (const auto& [words, text] : cases) {
        const ProcessResult result = run(words);
        EXPECT_EQ(result.exitCode, 0) << text;
        EXPECT_THAT(result.output, HasSubstr(text));
    }
    EXPECT_THAT(run({"list", "--help"}).output, testing::Not(HasSubstr("--set")));
}

TEST_F(CommandLine, ARenderSaysWhatItWroteUnlessQuiet) {
    const std::string output = folder / "out.exr";
    const ProcessResult said = run({"render", input, output, "--path", GAIN_BUNDLE});
    EXPECT_THAT(said.output, testing::MatchesRegex("Wrote .*out.exr: 7x5 float RGBA, through OpenCL, in [0-9.]+ s\n"));
    const ProcessResult quiet = run({"render", input, output, "--path", GAIN_BUNDLE, "-q"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.output, "");
    EXPECT_THAT(run({"render", input, output, "--path", C_API_BUNDLE, "--plugin", "com.vl.test-kinds"}).output,
                HasSubstr("through host memory"))
        << "a plug-in that offers no OpenCL renders in host memory";
}

TEST_F(CommandLine, TypedNumbersAreKeptInTheirRangeWithAWarning) {
    // The kinds plug-in writes what it reads into a pixel a parameter.
    const std::string row = folder / "row.exr", output = folder / "out.exr";
    host::writeImage(row, Frame(13, 1));
    const ProcessResult result = run({"render", row, output, "--path", C_API_BUNDLE, "--plugin", "com.vl.test-kinds",
                                      "--set", "integer=9", "--set", "double_2d=0.5,-7", "--set", "choice=option",
                                      "--set", "rgb=0.25,0.5,1", "--set", "string=a text", "-q"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output,
              "vireloom-host: warning: integer=9 lies outside its range, -5 to 5; it is set to 5\n"
              "vireloom-host: warning: double_2d=0.5,-7 lies outside its range, -1,-2 to 1,2; it is set to 0.5,-2\n");
    const Frame seen = host::readImage(output);
    EXPECT_EQ(seen.at(0, 0)[0], 5);
    EXPECT_EQ(seen.at(3, 0)[0], 0) << "a choice takes the label of an option";
    EXPECT_EQ(seen.at(6, 0), (Pixel{0.25f, 0.5f, 1, 0}));
    EXPECT_EQ(seen.at(7, 0), (Pixel{0.5f, -2, 0, 0}));
    EXPECT_EQ(seen.at(11, 0), (Pixel{6, 'a', 0, 0}));
}

TEST_F(CommandLine, TheOutputKeepsTheChannelsOfTheInputAndADepthThatHoldsIt) {
    struct Case {
        const char* in;
        host::ClipFormat inFormat;
        const char* out;
        Words extra;
        host::ClipFormat expected;
    };
    const host::ClipFormat rgb8{kOfxImageComponentRGB, kOfxBitDepthByte};
    const host::ClipFormat rgba16{kOfxImageComponentRGBA, kOfxBitDepthShort};
    const host::ClipFormat rgbaHalf{kOfxImageComponentRGBA, kOfxBitDepthHalf};
    const Case cases[] = {
        {"in.png", rgb8, "out.png", {}, rgb8},
        {"in.png", rgb8, "out.exr", {}, {kOfxImageComponentRGB, kOfxBitDepthFloat}},
        {"in.png", rgb8, "out.tif", {"--float"}, {kOfxImageComponentRGB, kOfxBitDepthFloat}},
        {"in.tif", rgba16, "out.tif", {}, rgba16},
        {"in.tif", rgba16, "out.jpg", {}, rgb8},
        {"in.exr", rgbaHalf, "out.exr", {}, rgbaHalf},
        {"in.exr", rgbaHalf, "out.png", {}, rgba16},
    };
    for (const Case& test : cases) {
        host::writeImage(folder / test.in, opaque(source), test.inFormat);
        Words words{"render", folder / test.in, folder / test.out, "--path", GAIN_BUNDLE, "--cpu", "-q"};
        words.insert(words.end(), test.extra.begin(), test.extra.end());
        const ProcessResult result = run(words);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        host::ClipFormat written;
        host::readImage(folder / test.out, &written);
        EXPECT_EQ(written, test.expected) << test.in << " to " << test.out;
    }
}

TEST_F(CommandLine, AGreyFileBecomesOpaqueRgbaWithItsBottomRowFirst) {
    std::ofstream(folder / "grey.pgm") << "P2 1 2 255\n255\n0\n";
    EXPECT_THAT(host::readImage(folder / "grey.pgm").pixels,
                testing::ElementsAre(Pixel{0, 0, 0, 1}, Pixel{1, 1, 1, 1}));
}

TEST_F(CommandLine, MistakesGetAMessageAndAFailingExitAndWriteNothing) {
    std::filesystem::create_directories(folder / "Broken.ofx.bundle");
    const std::string output = folder / "out.exr";
    const auto render = [&](const Words& extra) {
        Words words{"render", input, output, "--cpu", "--path", GAIN_BUNDLE};
        words.insert(words.end(), extra.begin(), extra.end());
        return words;
    };
    const std::pair<Words, const char*> cases[] = {
        {{}, "no command given"},
        {{"paint"}, "unknown command 'paint'"},
        {{"render", input}, "render takes 2 file names"},
        {{"list", "--path", folder / "missing"}, "missing, which does not exist"},
        {{"list", "--path", folder / "in.exr"}, "no OpenFX plug-in found in"},
        {{"list", "--path", folder}, "cannot load"},
        {{"render", folder / "missing.exr", output, "--path", GAIN_BUNDLE}, "cannot read"},
        {{"render", input, folder / "missing/out.exr", "--path", GAIN_BUNDLE, "--cpu"}, "cannot write"},
        {render({"--fast"}), "unknown option '--fast' for render"},
        {{"list", "--set", "gain=1"}, "unknown option '--set' for list"},
        {render({"--opencl"}), "--opencl and --cpu exclude each other"},
        {render({"--set", "mode=FAST"}), "mode has no option 'FAST'; its options are WORK, THROW_ERROR"},
        {{"render", input, output, "--path", C_API_BUNDLE, "--plugin", "com.vl.test-kinds", "--opencl"},
         "the plug-in does not render with OpenCL; leave out --opencl"},
        {{"render", input, output, "--path", C_API_BUNDLE, "--plugin", "com.vl.test-kinds", "--set", "choice=3"},
         "choice has no option '3'; its options are 0 (option), 1 (option), 2 (option)"},
        {{"render", input, output, "--path", C_API_BUNDLE, "--plugin", "com.vl.test-kinds", "--set", "rgb=1,2"},
         "rgb takes 3 numbers joined by commas, not '1,2'"},
        {{"render", input, output, "--path", C_API_BUNDLE, "--plugin", "com.vl.test-yuv"},
         "the plug-in's clip 'Source' takes OfxImageComponentYUVA pixels"},
        {render({"--set"}), "--set needs a value"},
        {render({"--plugin", "com.other"}), "no plug-in has the identifier 'com.other'"},
        {render({"--set", "loss=1"}), "unknown parameter 'loss'"},
        {render({"--set", "gain=1x"}), "gain takes a number, not '1x'"},
        {render({"--instances", "0"}), "--instances takes a number from 1 up"},
        {render({"--set", "bypass=maybe"}), "bypass takes true or false"},
        {render({"--set", "double_it=1"}), "'double_it' holds no value"},
        {render({"--set", "mode=THROW_ERROR"}), "rendering failed with kOfxStatFailed: out of gain"},
    };
    for (const auto& [words, message] : cases) {
        const ProcessResult result = run(words);
        EXPECT_GT(result.exitCode, 0) << message;
        EXPECT_THAT(result.output, HasSubstr(message));
        EXPECT_FALSE(std::filesystem::exists(output)) << message;
    }
}

}  // namespace
}  // namespace vl::test

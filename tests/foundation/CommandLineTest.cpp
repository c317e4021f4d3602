/*
 * Runs the host program as a child process and checks what its user would see: the exit code, the
 * printed text and the image files left behind. The fixture writes one source image into a scratch
 * folder, the tests add their arguments, and results are read back with host::readImage and
 * compared with pixels computed here. The gain plug-in gives results that are easy to predict,
 * while the kinds plug-in turns the parameter values it receives into pixels, which shows how the
 * command line was parsed. Exit codes are mostly asserted before output files are read, so a
 * failed run reports its own message instead of a missing file.
 */
#include <signal.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "host/ImageFile.h"
#include "host/Sequence.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using testing::HasSubstr;
using Words = std::vector<std::string>;

struct CommandLine : testing::Test {
    CommandLine() { host::writeImage(input, source); }

    /// Runs the program with the gain plug-in on its search path.
    static ProcessResult run(Words words) {
        // The variable is set through env, for the child alone. The bundle's parent folder comes
        // second in the search path, so finding the plug-in shows that the search goes past the
        // first entry.
        words.insert(words.begin(), {"env", "OFX_PLUGIN_PATH=/nowhere:" GAIN_BUNDLE "/..", HOST_PROGRAM});
        return runProcess(words);
    }

    // Declaration order matters: input is built from folder, and the constructor body writes
    // source to input once all three are initialised.
    const std::filesystem::path folder = scratchFolder();
    const std::string input = folder / "in.exr";
    const Frame source = noiseFrame(7, 5);
};

TEST_F(CommandLine, ListsAndDescribesPlugins) {
    // The version is the 2 and 3 that GainFactory passes to its base class.
    EXPECT_THAT(run({"list"}).output, HasSubstr("com.vl.test-gain 2.3 "));

    const ProcessResult described = run({"describe", "--path", GAIN_BUNDLE, "--context", "general"});
    // Stops here on failure, since an error message would make the JSON parser throw.
    ASSERT_EQ(described.exitCode, 0) << described.output;
    // The gain is the first parameter defined, and its default is 0.5 in the general context but
    // 1.5 in the filter context, so this value proves that --context took effect.
    EXPECT_EQ(nlohmann::json::parse(described.output)["parameters"][0]["properties"]["OfxParamPropDefault"], 0.5);
}

TEST_F(CommandLine, RendersToEachFileFormatOnEitherPath) {
    Frame expected = source;
    // Dividing by 4 only lowers the exponent of a float, so it matches a gain of 0.25 exactly and
    // the EXR and TIFF cases can demand zero tolerance. Alpha is not scaled.
    for (Pixel& p : expected.pixels) p = {p[0] / 4, p[1] / 4, p[2] / 4, p[3]};
    // A tolerance of 1e-5 leaves room for rounding to 16 bits, where half a step is about 7.6e-6,
    // but not to 8 bits, where it is about 0.002. The cases with 4 instances must give the same
    // pixels as those with one.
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
    // The help of a command lists only its own options; list also rejects --set, as the mistakes
    // test checks.
    EXPECT_THAT(run({"list", "--help"}).output, testing::Not(HasSubstr("--set")));
}

TEST_F(CommandLine, ARenderSaysWhatItWroteUnlessQuiet) {
    const std::string output = folder / "out.exr";
    const ProcessResult said = run({"render", input, output, "--path", GAIN_BUNDLE});
    // The expression must match the whole output, so an extra warning or line fails the test.
    // Neither --opencl nor --cpu is given: OpenCL is the program's own choice for a plug-in that
    // supports it.
    EXPECT_THAT(said.output, testing::MatchesRegex("Wrote .*out.exr: 7x5 float RGBA, through OpenCL, in [0-9.]+ s\n"));
    const ProcessResult quiet = run({"render", input, output, "--path", GAIN_BUNDLE, "-q"});
    EXPECT_EQ(quiet.exitCode, 0);
    // Quiet drops the report but not the warnings, which the next test still expects under -q.
    EXPECT_EQ(quiet.output, "");
    EXPECT_THAT(run({"render", input, output, "--path", C_API_BUNDLE, "--plugin", "com.vl.test-kinds"}).output,
                HasSubstr("through host memory"))
        << "a plug-in that offers no OpenCL renders in host memory";
}

TEST_F(CommandLine, TypedNumbersAreKeptInTheirRangeWithAWarning) {
    // The kinds plug-in writes what it reads into a pixel a parameter.
    const std::string row = folder / "row.exr", output = folder / "out.exr";
    // One row with a pixel for each parameter; the checks below pick pixels by their x position.
    host::writeImage(row, Frame(13, 1));
    const ProcessResult result = run({"render", row, output, "--path", C_API_BUNDLE, "--plugin", "com.vl.test-kinds",
                                      "--set", "integer=9", "--set", "double_2d=0.5,-7", "--set", "choice=option",
                                      "--set", "rgb=0.25,0.5,1", "--set", "string=a text", "-q"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Each component is clamped by itself: 0.5 lies within -1 to 1 and stays, while -7 is raised
    // to the lower bound of -2. The render still succeeds.
    EXPECT_EQ(result.output,
              "vireloom-host: warning: integer=9 lies outside its range, -5 to 5; it is set to 5\n"
              "vireloom-host: warning: double_2d=0.5,-7 lies outside its range, -1,-2 to 1,2; it is set to 0.5,-2\n");
    const Frame seen = host::readImage(output);
    EXPECT_EQ(seen.at(0, 0)[0], 5);
    // All three options carry the label "option", as the message for choice=3 in the mistakes test
    // shows, and the first of them, index 0, is taken.
    EXPECT_EQ(seen.at(3, 0)[0], 0) << "a choice takes the label of an option";
    EXPECT_EQ(seen.at(6, 0), (Pixel{0.25f, 0.5f, 1, 0}));
    EXPECT_EQ(seen.at(7, 0), (Pixel{0.5f, -2, 0, 0}));
    // "a text" has 6 characters and starts with 'a'. Its space shows that the value is taken
    // whole.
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
    // The channels follow the input unless the file type cannot hold them, as with alpha in a
    // JPEG. The depth is kept where the type has it and otherwise moves to one it does have: 8
    // bits become float in EXR, and half becomes 16 bits in PNG. --float overrides the depth but
    // not the channels.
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
        // The in.exr cases replace the fixture's own input with a half-float version. Output names
        // repeat as well, so a later render must replace the earlier file, format included.
        host::writeImage(folder / test.in, opaque(source), test.inFormat);
        Words words{"render", folder / test.in, folder / test.out, "--path", GAIN_BUNDLE, "--cpu", "-q"};
        words.insert(words.end(), test.extra.begin(), test.extra.end());
        const ProcessResult result = run(words);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        // Starts as float RGBA, which no case expects, so a reader that left it untouched would
        // fail each case.
        host::ClipFormat written;
        host::readImage(folder / test.out, &written);
        EXPECT_EQ(written, test.expected) << test.in << " to " << test.out;
    }
}

TEST_F(CommandLine, ASequenceRendersEachFrameFromItsOwnFileAtItsOwnTime) {
    // The frame number is passed to noiseFrame to make each image different, so a frame read from
    // the wrong file shows up in the comparison.
    for (int frame = 1; frame <= 3; ++frame)
        host::writeImage(folder / ("in." + std::to_string(frame) + ".exr"), noiseFrame(13, 2, 0, 1, frame));
    // The two patterns are written in different styles: a single # names in.1.exr without padding,
    // while %04d pads to out.0001.exr.
    const ProcessResult gained = run({"render", folder / "in.#.exr", folder / "out.%04d.exr", "--frames", "1-3",
                                      "--path", GAIN_BUNDLE, "--set", "gain=2"});
    ASSERT_EQ(gained.exitCode, 0) << gained.output;
    EXPECT_THAT(gained.output,
                testing::MatchesRegex("Wrote 3 frames of .*out.%04d.exr \\(1-3\\): 13x2 float RGBA.*\n"));
    for (int frame = 1; frame <= 3; ++frame) {
        Frame expected = noiseFrame(13, 2, 0, 1, frame);
        // Doubling a float is exact, so the files are compared without a tolerance.
        for (Pixel& p : expected.pixels) p = {2 * p[0], 2 * p[1], 2 * p[2], p[3]};
        EXPECT_EQ(host::readImage(folder / ("out.000" + std::to_string(frame) + ".exr")), expected) << frame;
    }

    // The kinds plug-in reports the double's area since time 0: half the render time.
    const ProcessResult timed = run({"render", folder / "in.1.exr", folder / "time.###.exr", "--frames", "8-10",
                                     "--path", C_API_BUNDLE, "--plugin", "com.vl.test-kinds", "-q"});
    ASSERT_EQ(timed.exitCode, 0) << timed.output;
    for (int frame = 8; frame <= 10; ++frame) {
        // Three # signs pad to three digits, and the range crosses from one digit to two:
        // time.008.exr, then time.010.exr.
        const std::string name = "time." + std::string(frame < 10 ? "00" : "0") + std::to_string(frame) + ".exr";
        // Frame 9 must read 4.5, so rendering the whole range at one time would fail.
        EXPECT_EQ(host::readImage(folder / name).at(1, 0)[2], frame / 2.0f) << name;
    }
}

TEST_F(CommandLine, CtrlCStopsASequenceWithTheFramesWrittenWhole) {
    const std::string pattern = folder / "out.%04d.exr";
    // Lists everything in the folder but the input, leftovers included. Directory order is
    // unspecified, hence the sort; with zero-padded numbers, alphabetical order is also frame
    // order.
    const auto written = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path() != input) names.push_back(entry.path().filename());
        }
        std::ranges::sort(names);
        return names;
    };
    // Calls runProcess directly because run() has no way to pass the callback that receives the
    // child's process number.
    const ProcessResult result = runProcess(
        {HOST_PROGRAM, "render", input, pattern, "--frames", "1-1000", "--path", C_API_BUNDLE, "--plugin",
         "com.vl.test-kinds", "--set", "string=slow"},
        [&](int child) {
            // Waits until the second frame has its final name, for at most 3000 x 10 ms, or 30
            // seconds. The signal is sent even after a timeout, so a stuck child does not hold up
            // the test for its full range.
            for (int wait = 0; wait < 3000 && !std::filesystem::exists(host::frameName(pattern, 2)); ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            kill(child, SIGINT);
        });
    // 130 is 128 plus 2, the number of SIGINT, as shells report an interrupted command.
    EXPECT_EQ(result.exitCode, 130) << result.output;
    EXPECT_THAT(result.output,
                testing::MatchesRegex("Stopped by Ctrl-C; wrote [0-9]+ frames of .*out.%04d.exr \\(1-[0-9]+\\):.*"));
    const std::vector<std::string> names = written();
    // The wait above accounts for the lower bound; the upper one proves that the run ended early.
    ASSERT_GE(names.size(), 2u);
    ASSERT_LT(names.size(), 1000u);
    for (size_t i = 0; i < names.size(); ++i) {
        // Entry 0 must be out.0001.exr, entry 1 out.0002.exr and so on. A gap or a stray temporary
        // file shifts the names and fails here.
        EXPECT_EQ(names[i], host::frameName("out.%04d.exr", int(i) + 1)) << "in order, and no file half written";
        EXPECT_NO_THROW(host::readImage(folder / names[i])) << names[i];
    }
}

TEST_F(CommandLine, AGreyFileBecomesOpaqueRgbaWithItsBottomRowFirst) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. PGM stores the top row first: 255 is the top pixel and 0 the bottom one, which
    // readImage must return first.
    std::ofstream(folder / "grey.pgm") << "P2 1 2 255\n255\n0\n";
    EXPECT_THAT(host::readImage(folder / "grey.pgm").pixels,
                testing::ElementsAre(Pixel{0, 0, 0, 1}, Pixel{1, 1, 1, 1}));
}

TEST_F(CommandLine, MistakesGetAMessageAndAFailingExitAndWriteNothing) {
    // An empty folder with a bundle's name, which makes listing the scratch folder fail with
    // "cannot load".
    std::filesystem::create_directories(folder / "Broken.ofx.bundle");
    const std::string output = folder / "out.exr";
    // Builds a command that is valid by itself, so the added words are the only mistake. Its --cpu
    // is what the --opencl case collides with.
    const auto render = [&](const Words& extra) {
        Words words{"render", input, output, "--cpu", "--path", GAIN_BUNDLE};
        words.insert(words.end(), extra.begin(), extra.end());
        return words;
    };
    // Cases that do not use the helper need another input, output or plug-in, or no render at all.
    // Some mistakes surface only late: in.%d.exr is a valid pattern whose first frame is missing,
    // and THROW_ERROR fails inside the plug-in's render, whose exception text must reach the user.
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
        {render({"--frames", "1-x"}), "--frames takes FIRST-LAST or one frame, not '1-x'"},
        {render({"--frames", "5-1"}), "--frames 5-1 ends before it starts"},
        {render({"--frames", "1-2"}), "--frames needs an OUTPUT that names each frame, such as out.%04d.exr"},
        {{"render", input, folder / "out.%04d.exr", "--path", GAIN_BUNDLE},
         "names a sequence; give its frames with --frames"},
        {{"render", input, folder / "o.%d.exr", "--frames", "1-2", "--time", "1", "--path", GAIN_BUNDLE},
         "--frames and --time exclude each other"},
        {{"render", folder / "in.%d.exr", folder / "o.%d.exr", "--frames", "1-2", "--path", GAIN_BUNDLE},
         "cannot read"},
        {render({"--set", "bypass=maybe"}), "bypass takes true or false"},
        {render({"--set", "double_it=1"}), "'double_it' holds no value"},
        {render({"--set", "mode=THROW_ERROR"}), "rendering failed with kOfxStatFailed: out of gain"},
    };
    for (const auto& [words, message] : cases) {
        const ProcessResult result = run(words);
        EXPECT_GT(result.exitCode, 0) << message;
        EXPECT_THAT(result.output, HasSubstr(message));
        // Checked after each case, so even a render that fails midway must not leave an output
        // file behind.
        EXPECT_FALSE(std::filesystem::exists(output)) << message;
    }
}

}  // namespace
}  // namespace vl::test

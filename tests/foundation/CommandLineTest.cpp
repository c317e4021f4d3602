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
        {{"list", "--path", folder / "missing"}, "no OpenFX plug-in found in"},
        {{"list", "--path", folder}, "cannot load"},
        {{"render", folder / "missing.exr", output, "--path", GAIN_BUNDLE}, "cannot read"},
        {{"render", input, folder / "missing/out.exr", "--path", GAIN_BUNDLE, "--cpu"}, "cannot write"},
        {render({"--fast"}), "unknown option '--fast'"},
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

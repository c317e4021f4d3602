/*
 * Checks how kernel programs are put together from headers and whether the OpenCL device accepts
 * the results. The assembler is tested on small files in a scratch folder, by comparing the whole
 * output text. The other tests pass embedded or freshly assembled text through compiles(), which
 * needs a working device and shows the build log on failure. Metal programs are compared as text
 * here, not compiled.
 */
#include <fstream>
#include <regex>

#include "EmbeddedPrograms.h"
#include "engine/OpenCLCalls.h"
#include "engine/assembler/ProgramAssembler.h"
#include "tests/kernels/GpuHarness.h"

namespace vl::test {
namespace {

using testing::HasSubstr;

testing::AssertionResult compiles(const std::string& text) {
    const ProgramBuild build = buildProgram(device().context(), device().id(), text.c_str());
    // The stream operator binds tighter than the conditional, so the build log is attached to the
    // failure alone.
    return build.program ? testing::AssertionSuccess() : testing::AssertionFailure() << build.buildLog;
}

TEST(Assembler, ExpandsEachHeaderOnceAndRestoresLineNumbers) {
    const auto folder = scratchFolder();
    // An output stream does not create folders, so this one must exist before base.h is written
    // into it.
    std::filesystem::create_directory(folder / "shared");
    std::ofstream(folder / "shared/base.h") << "base\n";
    // base.h is reached twice, through tool.h and again from the entry file, and its text may
    // appear once.
    std::ofstream(folder / "tool.h") << "top\n#include \"base.h\"\ntool\n";
    for (const char* entry : {"A.cl", "A.metal"}) {
        std::ofstream(folder / entry) << "#include \"tool.h\"\n#include \"base.h\"\nentry\n";
    }
    const std::string body = "#line 1 \"tool.h\"\ntop\n#line 1 \"base.h\"\nbase\n#line 3 \"tool.h\"\ntool\n";

    EXPECT_EQ(assembleProgram(folder / "A.cl", {folder / "shared"}),
              "#define KERNEL_OPENCL\n" + body + "#line 3 \"A.cl\"\nentry\n");
    EXPECT_EQ(assembleProgram(folder / "A.metal", {folder / "shared"}),
              "#include <metal_stdlib>\nusing namespace metal;\n#define KERNEL_METAL\n" + body +
                  "#line 3 \"A.metal\"\nentry\n");
    // tool.h is still found without search folders because it lies beside the entry file. base.h
    // does not, and the message names the file that asked for it.
    EXPECT_THAT([&] { assembleProgram(folder / "A.cl", {}); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("tool.h: cannot find \"base.h\"")));
}

TEST(Programs, EveryOpenCLTextCompilesAloneAndHasAMetalTwinWithTheSameKernel) {
    std::map<std::string, std::string> texts;
    for (const EmbeddedProgram& program : embeddedPrograms()) texts[program.name] = program.text;
    // Without a known name to look for, an empty list of programs would pass the loop below
    // unnoticed.
    ASSERT_TRUE(texts.contains("CopyKernelOpenCLSource"));

    for (const auto& [name, text] : texts) {
        if (!name.ends_with("OpenCLSource")) continue;
        EXPECT_TRUE(compiles(text)) << name;
        // These programs are compiled like the rest but are not compared with a Metal text.
        if (name.starts_with("FFTOpenCL") || name.starts_with("MipMapGeneration")) continue;
        // An entry kernel, written out or made by a macro of the vocabulary, at the start of a line.
        std::smatch entry;
        ASSERT_TRUE(std::regex_search(
            text, entry, std::regex("\n(__KERNEL__ void |__(COLOR|TWO_INPUT)_TOOL_KERNEL\\w*__\\()\\w+[(,]")))
            << name;
        // The name of the twin lacks "OpenCL": CopyKernelOpenCLSource belongs to CopyKernelSource.
        // The match includes the newline before the kernel and the character after its name, so a
        // longer name or an indented line does not count. A missing twin makes at() throw, which
        // fails the test.
        EXPECT_THAT(texts.at(name.substr(0, name.rfind("OpenCL")) + "Source"), HasSubstr(entry.str())) << name;
    }
}

TEST(Programs, TheParameterStructsHaveTheHostsLayoutOnTheDevice) {
    // The kernel is empty, so the result depends on whether the param_layout header compiles.
    EXPECT_TRUE(compiles(assembleTestProgram({"param_layout"}, "__kernel void test() {}\n")));
}

// The shared headers of each tool's program, in the order in which it includes them.
TEST(Programs, TheLibraryCompilesInEveryCombinationThatAToolUses) {
    // Each shared piece ends in a space, so that pieces can be joined and later split at the
    // spaces.
    const std::string base = "dctl_math dctl_linalg ";
    const std::string ops = base + "dctl_spherical dctl_color_ops ";
    const std::string spaces = ops + "color_spaces ";
    const std::string skin = "colorchecker dctl_skin_chart dctl_text_rendering dctl_skin_indicator ";
    const std::pair<const char*, std::string> programs[] = {
        {"InputCharts", spaces + "colorchecker dctl_hsv dctl_skin_chart"},
        {"OutputCharts",
         spaces + "dctl_cylindrical dctl_hsv dctl_text_rendering colorchecker dctl_skin_chart dctl_skin_indicator"},
        {"Curves", spaces + "dctl_spline"},
        {"HighlightTone", base + "color_spaces dctl_hsv"},
        {"DynamicRangeMask", "dctl_math"},
        {"DynamicRange", ops},
        {"ColorCompressor", spaces + "dctl_cylindrical " + skin + "dctl_spline dctl_hvh"},
        {"GlobalAdjustments", spaces + "dctl_cylindrical dctl_spline"},
        {"SkinTool", spaces + "dctl_cylindrical dctl_hcmean " + skin + "dctl_spline dctl_hvh"},
        {"SkyTool, FoliageTool",
         base + "color_spaces dctl_cylindrical dctl_spherical " + skin + "dctl_spline dctl_hvh dctl_color_ops"},
        {"GunkRemoval", spaces + "dctl_hcmean dctl_cylindrical " + skin + "dctl_spline"},
        {"FilmSat", spaces + "dctl_hsmin colorchecker dctl_skin_chart dctl_spline"},
        {"FilmDensity", spaces + "colorchecker dctl_spline"},
        {"BleachBypass", base},
        {"FilmMode", base + "color_spaces"},
        {"Grain", base + "dctl_hcmean dctl_spherical dctl_color_ops"},
        {"Halation", spaces + "dctl_hsv dctl_cylindrical " + skin},
        {"DiffusionPSF", ops + "dctl_spline"},
        {"DiffusionBlend", ops + "dctl_hsmin dctl_spline"},
        {"LensEffects", spaces},
    };
    for (const auto& [program, headers] : programs) {
        EXPECT_TRUE(compiles(assembleTestProgram(splitText(headers, ' '), "__kernel void test() {}\n"))) << program;
    }
}

}  // namespace
}  // namespace vl::test

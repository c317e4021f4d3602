/*
 * Checks how a RenderGraph is built from GraphParams, and two size functions, without running a
 * kernel. The graph tests pass a program lookup of their own, so node order, enabled flags and
 * image routing are checked without real program texts. The table of tools and the tests share one
 * numbering, the position in graph.nodes(), which the ordered list of passes pins down. A pass
 * inserted there shifts the later numbers in the table and in the expected lists.
 */
#include "engine/Sizes.h"
#include "tests/engine/EngineSupport.h"

namespace vl::test {
namespace {

using testing::ElementsAreArray;

/// Pretends that every program exists, with its stem for a text.
const char* anyProgram(const std::string& stem) {
    // The pointer handed out must stay valid after the call. A static set gives that: its elements
    // do not move when others are added, and a stem asked for twice yields the same text.
    static std::set<std::string> stems;
    return stems.insert(stem).first->c_str();
}

std::vector<int> enabledNodes(const RenderGraph& graph) {
    std::vector<int> indices;
    for (int i = 0; i < std::ssize(graph.nodes()); ++i) {
        if (graph.nodes()[i].enabled) indices.push_back(i);
    }
    return indices;
}

// One tool: how to switch it on, the positions of its nodes, and whether skipping spatial work
// drops them.
struct ToolCase {
    void (*turnOn)(GraphParams&);
    std::vector<int> nodes;
    bool spatial = false;
};

// Positions 0 and 34, the two colour space transforms, are not here, as no switch in this table
// governs them. A tool with several passes lists them all: dynamic range takes 9 to 12, for its
// mask, the two halves of its blur and the pass that applies it.
const ToolCase kTools[] = {
    {[](GraphParams& p) { p.inputCharts.enable = true; }, {1}, true},
    {[](GraphParams& p) { p.gunkRemoval.enable = true; }, {2}},
    {[](GraphParams& p) { p.skin.enable = true; }, {3}},
    {[](GraphParams& p) { p.sky.enable = true; }, {4}},
    {[](GraphParams& p) { p.foliage.enable = true; }, {5}},
    {[](GraphParams& p) { p.colorCompressor.enable = true; }, {6}},
    {[](GraphParams& p) { p.filmDensity.enable = true; }, {7}},
    {[](GraphParams& p) { p.filmSat.enable = true; }, {8}},
    {[](GraphParams& p) { p.dynamicRange.enable = p.dynamicRangeBlur.enable = true; }, {9, 10, 11, 12}, true},
    {[](GraphParams& p) { p.lensEffects.enable = true; }, {13, 14}, true},
    {[](GraphParams& p) { p.diffusion.enable = p.diffusionMultiply.enable = true; }, {15, 16, 17, 18, 19, 20}, true},
    {[](GraphParams& p) { p.halation.enable = p.halationBlur.enable = true; }, {21, 22, 23}, true},
    {[](GraphParams& p) { p.globalAdjustments.enable = true; }, {24}},
    {[](GraphParams& p) { p.gamutCompressor.enable = true; }, {25}},
    {[](GraphParams& p) { p.curves.enable = true; }, {26}},
    {[](GraphParams& p) { p.bleachBypass.enable = true; }, {27}},
    {[](GraphParams& p) { p.highlightTone.enable = true; }, {28}},
    {[](GraphParams& p) { p.grain.enable = p.grainBlur.enable = true; }, {29, 30, 31}, true},
    {[](GraphParams& p) { p.filmMode.enable = true; }, {32}},
    {[](GraphParams& p) { p.outputCharts.enable = true; }, {33}},
};

TEST(RenderGraph, HasItsPassesInOrder) {
    GraphParams params{};
    // Three different depths show that each blur got its own parameters: they come back below as
    // m1:5, m0:2 and m0:1.
    params.dynamicRangeBlur.mipmap_level = 5;
    params.halationBlur.mipmap_level = 2;
    params.grainBlur.mipmap_level = 1;
    const RenderGraph graph(params, false, anyProgram);

    // Images read and written: b a buffer, t a texture, m a mip chain and its depth; F marks the FFT size.
    std::vector<std::string> lines;
    for (const KernelNode& node : graph.nodes()) {
        // The letter comes from indexing the literal with the enum's value, so IOKind must number
        // texture, buffer and mip chain 0, 1 and 2.
        const auto image = [](IOKind kind, int id, bool fft) {
            return " " + ("tbm"[kind] + std::to_string(id)) + (fft ? "F" : "");
        };
        // A node without a program text prints "-", as the FFT passes do. The number is the size
        // of the parameter block, so a field added to a parameter struct can show up here.
        std::string line =
            node.name + std::string(" ") + (node.source ? node.source : "-") + " " + std::to_string(node.paramsSize);
        for (int id : node.inputs) line += image(node.inputKind, id, node.inputIsFFTSized);
        if (node.mipLevel) line += ":" + std::to_string(node.mipLevel);
        lines.push_back(line + " >" + image(node.outputKind, node.output, node.outputIsFFTSized));
    }
    EXPECT_THAT(lines, ElementsAreArray({
                           "colorSpaceTransformInputKernel ColorSpaceTransform 20 b0 > b0",
                           "inputChartsKernel InputCharts 32 b0 > b0",
                           "gunkRemovalKernel GunkRemoval 28 b0 > b0",
                           "skinToolKernel SkinTool 40 b0 > b0",
                           "skyToolKernel SkyTool 40 b0 > b0",
                           "foliageToolKernel FoliageTool 40 b0 > b0",
                           "colorCompressorKernel ColorCompressor 36 b0 > b0",
                           "filmDensityKernel FilmDensity 80 b0 > b0",
                           "filmSatKernel FilmSat 36 b0 > b0",
                           "dynamicRangeMaskKernel DynamicRangeMask 36 b0 > b1",
                           "expBlurPt1Kernel ExpBlurPt1 32 m1:5 > t2",
                           "expBlurPt2Kernel ExpBlurPt2 32 t2 > b1",
                           "dynamicRangeKernel DynamicRange 36 b0 b1 > b0",
                           "lensEffectsKernel LensEffects 48 b0 > b1",
                           "copyKernel Copy 1 b1 > b0",
                           "fftKernel - 8 b0 > b3F",
                           "diffusionPSFKernel DiffusionPSF 100 b0 > b4F",
                           "fftKernel - 8 b4F > b5F",
                           "fftBlendKernel FFTBlend 16 b3F b5F > b4F",
                           "ifftKernel - 8 b4F > b1",
                           "diffusionBlendKernel DiffusionBlend 100 b0 b1 > b0",
                           "expBlurPt1Kernel ExpBlurPt1 32 m0:2 > t1",
                           "expBlurPt2Kernel ExpBlurPt2 32 t1 > b2",
                           "halationKernel Halation 28 b0 b2 > b0",
                           "globalAdjustmentsKernel GlobalAdjustments 28 b0 > b0",
                           "gamutCompressorKernel GamutCompressor 28 b0 > b0",
                           "curvesKernel Curves 108 b0 > b0",
                           "bleachBypassKernel BleachBypass 12 b0 > b0",
                           "highlightToneKernel HighlightTone 24 b0 > b0",
                           "grainKernel Grain 36 b0 > b0",
                           "expBlurPt1Kernel ExpBlurPt1 32 m0:1 > t1",
                           "expBlurPt2Kernel ExpBlurPt2 32 t1 > b0",
                           "filmModeKernel FilmMode 12 b0 > b0",
                           "outputChartsKernel OutputCharts 20 b0 > b0",
                           "colorSpaceTransformOutputKernel ColorSpaceTransform 20 b0 > b-1",
                       }));
}

TEST(RenderGraph, EachToolEnablesItsOwnNodesUnlessItIsSpatialAndSkipped) {
    for (const ToolCase& tool : kTools) {
        for (bool skipSpatial : {false, true}) {
            GraphParams params{};
            tool.turnOn(params);
            // The two transforms run in each case. Inserting after the first keeps the list
            // ascending, as enabledNodes returns it: diffusion gives 0, 15 to 20, 34, and just 0,
            // 34 when spatial tools are skipped.
            std::vector<int> expected{0, 34};
            if (!(tool.spatial && skipSpatial))
                expected.insert(expected.begin() + 1, tool.nodes.begin(), tool.nodes.end());
            EXPECT_EQ(enabledNodes(RenderGraph(params, skipSpatial, anyProgram)), expected) << "node " << tool.nodes[0];
        }
    }
}

TEST(RenderGraph, AToolWithoutItsProgramRunsNoneOfItsNodes) {
    GraphParams params{};
    for (const ToolCase& tool : kTools) tool.turnOn(params);
    const ProgramLookup someMissing = [](const std::string& stem) {
        // Null stands for a missing program. One absent program takes out its tool's other nodes
        // too: without DynamicRange, the mask and blur passes 9 to 11 go along with 12, though
        // their own programs are there.
        return std::set<std::string>{"Curves", "DynamicRange", "LensEffects", "DiffusionPSF", "Grain"}.contains(stem)
                   ? nullptr
                   : "";
    };
    EXPECT_THAT(enabledNodes(RenderGraph(params, false, someMissing)),
                ElementsAreArray({0, 1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23, 24, 25, 27, 28, 32, 33, 34}));
}

TEST(Sizes, PaddedFFTLengths) {
    // Each expected length exceeds its side and has no prime factor but 2 and 3. The margin grows
    // with the side: 8 needs just 9, but 1080 passes over 1152, which served for 1000, and goes to
    // 1536.
    const std::pair<int, int> cases[] = {{0, 1},       {1, 2},       {8, 9},       {9, 12},      {200, 256},
                                         {550, 768},   {1000, 1152}, {1080, 1536}, {1920, 2304}, {2048, 2304},
                                         {2160, 3072}, {3840, 4608}, {4096, 4608}, {8192, 9216}};
    for (const auto& [side, length] : cases) EXPECT_EQ(nextFFTSize(side), length) << side;
}

TEST(Sizes, MipLevelOfABlur) {
    // From 6 up, the level rises by one each time the blur doubles: 5.9 gives 0, 6 gives 1, 12
    // gives 2. At that rate 3 << 20, which is 6 times 2 to the 19th, would reach 20, so it shows
    // the cap of 16. Negative and NaN amounts give 0.
    const std::pair<float, int> cases[] = {{0, 0}, {-4, 0}, {NAN, 0},      {2.9f, 0},     {5.9f, 0},
                                           {6, 1}, {12, 2}, {3 << 20, 16}, {INFINITY, 16}};
    for (const auto& [pixels, level] : cases)
        EXPECT_EQ(blur_amount_to_mipmap_level(pixels / 256, 1024, 7), level) << pixels;
}

}  // namespace
}  // namespace vl::test

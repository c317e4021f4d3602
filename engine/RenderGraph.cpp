/*
 * Lays out a frame's passes as one flat list of nodes, tool by tool. The constructor settles the
 * parameters, looks up each pass's program and hands a tool's passes together to addTool, which
 * appends them in order. Passes communicate only through numbered images: image 0 carries the
 * picture from tool to tool, and the other ids are scratch space that later tools overwrite. The
 * order of the addTool calls is therefore the order of processing.
 */
#include "engine/RenderGraph.h"

#include <algorithm>

#include "EmbeddedPrograms.h"
#include "kernels/common/param_layout.h"

namespace vl {
namespace {

// Works on its own copy, so the caller's settings stay as they are. Curves and film density keep
// their effect on colour and lose only the charts they draw.
GraphParams withoutSpatialTools(GraphParams p) {
    p.inputCharts.enable = false;
    p.dynamicRange.enable = p.dynamicRangeBlur.enable = false;
    p.lensEffects.enable = false;
    p.diffusion.enable = p.diffusionMultiply.enable = false;
    p.halation.enable = p.halationBlur.enable = false;
    p.grain.enable = p.grainBlur.enable = false;
    p.outputCharts.hide_legends = true;
    p.curves.draw_charts = false;
    p.filmDensity.draw_density_chart = p.filmDensity.draw_smoothness_chart = false;
    return p;
}

// Keeps the primaries and swaps only the transfer function, so the first and last passes change
// the encoding and not the gamut.
color_space_t linear(color_space_t space) { return {space.primaries, TF_LINEAR}; }

// Needs the exact name. Null is an ordinary answer here: addTool turns it into a disabled tool.
const char* findEmbedded(const std::string& name) {
    const auto programs = embeddedPrograms();
    const auto found = std::ranges::find(programs, name, &EmbeddedProgram::name);
    return found == programs.end() ? nullptr : found->text;
}

}  // namespace

// "Curves" becomes "CurvesKernelOpenCLSource" here and "CurvesKernelSource" for Metal, so both
// variants can sit in one table.
const char* findOpenCLProgram(const std::string& stem) { return findEmbedded(stem + "KernelOpenCLSource"); }

const char* findMetalProgram(const std::string& stem) { return findEmbedded(stem + "KernelSource"); }

// `copy` reads `_params`, so `_params` must stay declared before it in the class: members are
// initialised in order of declaration.
RenderGraph::RenderGraph(const GraphParams& params, bool skipSpatial, ProgramLookup findProgram)
    : _params(skipSpatial ? withoutSpatialTools(params) : params),
      cstIn{params.colorSpace, linear(params.colorSpace), false, true},
      cstOut{linear(params.colorSpace), params.colorSpace, false, true},
      copy{_params.lensEffects.enable},
      imageFft{.active_aspect_ratio = params.fft.active_aspect_ratio, .crop_to_aspect_ratio = true, .normalize = false},
      psfFft{.active_aspect_ratio = 1.0f, .crop_to_aspect_ratio = false, .normalize = true} {
    // Refers to the member and not to the argument: the nodes go on pointing at these settings
    // after the constructor returns, and only the member has the spatial tools turned off.
    const GraphParams& p = _params;

    const auto pass = [&](const char* name, const char* stem, const auto& settings,
                          std::vector<int> inputs = {kWorkingImage}, int output = kWorkingImage) {
        return bufferNode(name, findProgram(stem), settings, settings.enable, inputs, output);
    };
    // First half of the blur: it reads a buffer through its mip levels and leaves a texture, which
    // blurDown must then turn back into a buffer.
    const auto blurAcross = [&](const blur_params_t& blur, int buffer, int texture) {
        KernelNode node = pass("expBlurPt1Kernel", "ExpBlurPt1", blur, {buffer}, texture);
        node.mipLevel = blur.mipmap_level;
        node.inputKind = IO_LOD_TEXTURE;
        node.outputKind = IO_TEXTURE;
        return node;
    };
    const auto blurDown = [&](const blur_params_t& blur, int texture, int buffer) {
        KernelNode node = pass("expBlurPt2Kernel", "ExpBlurPt2", blur, {texture}, buffer);
        node.inputKind = IO_TEXTURE;
        return node;
    };
    // Takes program text instead of a stem because the FFT passes have none. All the passes follow
    // the diffusion switch; the enable flag in `diffusionMultiply` does not decide whether the
    // blend pass runs.
    const auto diffusing = [&](const char* name, const char* source, const auto& settings, std::vector<int> inputs,
                               int output) {
        return bufferNode(name, source, settings, p.diffusion.enable, inputs, output);
    };

    // clang-format off
    addTool({pass("colorSpaceTransformInputKernel", "ColorSpaceTransform", cstIn)});
    addTool({pass("inputChartsKernel", "InputCharts", p.inputCharts)});
    addTool({pass("gunkRemovalKernel", "GunkRemoval", p.gunkRemoval)});
    addTool({pass("skinToolKernel", "SkinTool", p.skin)});
    addTool({pass("skyToolKernel", "SkyTool", p.sky)});
    addTool({pass("foliageToolKernel", "FoliageTool", p.foliage)});
    addTool({pass("colorCompressorKernel", "ColorCompressor", p.colorCompressor)});
    addTool({pass("filmDensityKernel", "FilmDensity", p.filmDensity)});
    addTool({pass("filmSatKernel", "FilmSat", p.filmSat)});
    // The mask goes to buffer 1, is blurred through texture 2 back into buffer 1, and only then
    // meets the untouched picture in 0.
    addTool({pass("dynamicRangeMaskKernel", "DynamicRangeMask", p.dynamicRange, {0}, 1),
             blurAcross(p.dynamicRangeBlur, 1, 2),
             blurDown(p.dynamicRangeBlur, 2, 1),
             pass("dynamicRangeKernel", "DynamicRange", p.dynamicRange, {0, 1}, 0)});
    // The effect writes to 1 instead of over its own input, so the copy is needed to bring the
    // result back to 0 for the next tool.
    addTool({pass("lensEffectsKernel", "LensEffects", p.lensEffects, {0}, 1),
             pass("copyKernel", "Copy", copy, {1}, 0)});
    // Spectra of the picture and of the point spread function land in 3 and 5. Their product may
    // overwrite 4, since the function there has already been transformed. The inverse goes to 1,
    // leaving the original in 0 for the final blend.
    addTool({diffusing(kForwardFFT, nullptr, imageFft, {0}, 3),
             diffusing("diffusionPSFKernel", findProgram("DiffusionPSF"), p.diffusion, {0}, 4),
             diffusing(kForwardFFT, nullptr, psfFft, {4}, 5),
             diffusing("fftBlendKernel", findProgram("FFTBlend"), p.diffusionMultiply, {3, 5}, 4),
             diffusing(kInverseFFT, nullptr, imageFft, {4}, 1),
             diffusing("diffusionBlendKernel", findProgram("DiffusionBlend"), p.diffusion, {0, 1}, 0)});
    // The blur ends in 2, not 0, because the last pass needs the sharp picture as well. Id 1 is a
    // texture here, though it names a buffer in other tools.
    addTool({blurAcross(p.halationBlur, 0, 1),
             blurDown(p.halationBlur, 1, 2),
             pass("halationKernel", "Halation", p.halation, {0, 2}, 0)});
    addTool({pass("globalAdjustmentsKernel", "GlobalAdjustments", p.globalAdjustments)});
    addTool({pass("gamutCompressorKernel", "GamutCompressor", p.gamutCompressor)});
    addTool({pass("curvesKernel", "Curves", p.curves)});
    addTool({pass("bleachBypassKernel", "BleachBypass", p.bleachBypass)});
    addTool({pass("highlightToneKernel", "HighlightTone", p.highlightTone)});
    // Here the blur ends in 0 and so replaces the picture, grain included.
    addTool({pass("grainKernel", "Grain", p.grain),
             blurAcross(p.grainBlur, 0, 1),
             blurDown(p.grainBlur, 1, 0)});
    addTool({pass("filmModeKernel", "FilmMode", p.filmMode)});
    addTool({pass("outputChartsKernel", "OutputCharts", p.outputCharts)});
    addTool({pass("colorSpaceTransformOutputKernel", "ColorSpaceTransform", cstOut, {0}, kOutputImage)});
    // clang-format on
}

// A tool runs whole or not at all: without its own program, its blur or copy would still change the picture.
void RenderGraph::addTool(std::vector<KernelNode> passes) {
    // An FFT node has no source by design, so a null source counts as missing only for the others.
    const bool complete =
        std::ranges::all_of(passes, [](const KernelNode& node) { return node.source || node.isFFT(); });
    // Nodes of an incomplete tool are still appended, only disabled, so the list keeps its length
    // and order.
    for (KernelNode& node : passes) {
        node.enabled = node.enabled && complete;
        _nodes.push_back(std::move(node));
    }
}

}  // namespace vl

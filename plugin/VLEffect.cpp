/*
 * Takes an effect instance from its creation to a rendered frame. The constructor fetches the
 * handles through which values are read later; a render checks the formats, fetches both images,
 * copies the settings at the frame's time into a processor made for that call, and runs it.
 * setupParams is shared with the LUT export, which also asks for the last render's arguments, kept
 * under a mutex.
 */
#include "plugin/VLEffect.h"

#include "plugin/FrameSettings.h"
#include "plugin/VLEffectProcessor.h"

namespace vl {
namespace {

ParamHandles fetchHandles(OFX::ParamSet& params) {
    // The options of these two are the packs and looks on disk, so no enum stands behind them.
    const ParamKey lookChoices[] = {{"pr_available_presets_folder", ParamKind::Choice},
                                    {"pr_available_presets", ParamKind::Choice}};
    // clang-format off
    const std::span<const ParamKey> tables[] = {
        kColorSpaceParams.keys(), kSwitchParams.keys(),
        kInputChartsTool.keys(), kOutputChartsTool.keys(),
        kCurvesTool.keys(), kHighlightToneTool.keys(), kDynamicRangeTool.keys(), kColorCompressorTool.keys(),
        kGlobalAdjustmentsTool.keys(),
        kSkinTool.keys(), kSkyTool.keys(), kFoliageTool.keys(), kGunkRemovalTool.keys(),
        kFilmSatTool.keys(), kFilmDensityTool.keys(), kBleachBypassTool.keys(), kGrainTool.keys(),
        kHalationTool.keys(), kDiffusionTool.keys(), kLensEffectsTool.keys(), kFilmModeTool.keys(),
        kAspectRatioParams.keys(), lookChoices};
    // clang-format on

    ParamHandles handles;
    // isOn, choice and setEnabledness look their names up among these handles, so the table of a
    // new tool has to join the list above.
    for (const auto& table : tables) {
        for (const ParamKey& key : table) handles.fetch(params, key.identifier, key.kind);
    }
    return handles;
}

/// A tool's settings at that time, switched off unless its section lets it run.
template <class Params>
Params readTool(const Tool<Params>& tool, const ParamHandles& handles, double time, bool mayRun) {
    Params params = tool.readAt(handles, time);
    // Only the switch changes. With gr_enable and the spatial bypass both on, mayRun is false, and
    // the grain settings arrive with enable false and their other values intact.
    params.enable = params.enable && mayRun;
    return params;
}

}  // namespace

VLEffect::VLEffect(OfxImageEffectHandle handle)
    : ImageEffect(handle),
      _outputClip(fetchClip(kOfxImageEffectOutputClipName)),
      _sourceClip(fetchClip(kOfxImageEffectSimpleSourceClipName)),
      _params(fetchHandles(*this)) {
    refreshPresets();
    // This and updateDefaults read current values through the handles, so they come after the
    // fetch. They give the panel its first state; changedParam and changedClip act only on later
    // changes.
    setEnabledness();
    updateDefaults();
}

void VLEffect::render(const OFX::RenderArguments& args) {
    // Checked before any image is fetched. As setupAndProcess requires the source to match the
    // output, both are then 32-bit float RGBA.
    if (_outputClip->getPixelDepth() != OFX::eBitDepthFloat ||
        _outputClip->getPixelComponents() != OFX::ePixelComponentRGBA) {
        OFX::throwSuiteStatusException(kOfxStatErrUnsupported, "the output clip is not 32-bit float RGBA");
    }
    VLEffectProcessor processor(*this, _hostFrames);
    setupAndProcess(processor, args);
}

void VLEffect::setupAndProcess(VLEffectProcessor& processor, const OFX::RenderArguments& args) {
    // The images are owned here and the processor gets bare pointers, so process() has to run
    // before this function returns.
    const std::unique_ptr<OFX::Image> output = _outputClip->fetchImage(args.time);
    const std::unique_ptr<OFX::Image> source = _sourceClip->fetchImage(args.time);
    if (!output || !source) OFX::throwSuiteStatusException(kOfxStatFailed, "the host has no image at the render time");
    if (source->getPixelDepth() != output->getPixelDepth() ||
        source->getPixelComponents() != output->getPixelComponents()) {
        OFX::throwSuiteStatusException(kOfxStatErrValue, "the source and output images differ in depth or components");
    }

    setupParams(processor, args.time);
    processor.setDstImg(output.get());
    processor.setSrcImg(source.get());
    processor.setGPURenderArgs(args);
    {
        // The lock covers just the copy, so lastRenderArgs does not have to wait while a frame is
        // processed.
        const std::lock_guard lock(_lastRenderArgsMutex);
        last_render_args = args;
    }
    processor.setRenderWindow(args.renderWindow);
    processor.process();
}

// render_lut calls this first and then sets the timeline aspect ratio and the spatial skip itself;
// in the other order its choices would be overwritten here.
void VLEffect::setupParams(VLEffectProcessor& processor, double time) const {
    processor.setColorSpaceParams(kColorSpaceParams.readAt(_params, time));

    const Switches switches = kSwitchParams.readAt(_params, time);
    const bool spatial = !switches.spatial_bypass;
    const auto settings = [&](const auto& tool, bool mayRun) { return readTool(tool, _params, time, mayRun); };

    const bool lookChecker = switches.lookCheckerOn();
    processor.setInputChartParams(settings(kInputChartsTool, lookChecker && spatial));
    oc_params_t outputCharts = settings(kOutputChartsTool, lookChecker);
    // The output charts still run under the spatial bypass, but their legends do not: false | true
    // hides them whatever their own switch says.
    outputCharts.hide_legends |= !spatial;
    processor.setOutputChartParams(outputCharts);

    const bool filmLook = switches.filmLookOn();
    cu_params_t curves = settings(kCurvesTool, filmLook);
    // The curves keep grading under the spatial bypass; only their drawn charts go.
    curves.draw_charts &= spatial;
    processor.setCurvesParams(curves);
    processor.setWarmthParams(settings(kHighlightToneTool, filmLook));
    processor.setDynamicRangeParams(settings(kDynamicRangeTool, filmLook && spatial));
    processor.setColorCompressorParams(settings(kColorCompressorTool, filmLook));
    processor.setGlobalAdjustmentsParams(settings(kGlobalAdjustmentsTool, filmLook));

    const bool shotCorrection = switches.shotCorrectionOn();
    processor.setSkinToolParams(settings(kSkinTool, shotCorrection));
    processor.setSkyToolParams(settings(kSkyTool, shotCorrection));
    processor.setFoliageToolParams(settings(kFoliageTool, shotCorrection));
    processor.setGunkRemovalParams(settings(kGunkRemovalTool, shotCorrection));

    const bool filmTraits = switches.filmTraitsOn();
    processor.setFilmSatParams(settings(kFilmSatTool, filmTraits));
    fd_params_t density = settings(kFilmDensityTool, filmTraits);
    // As with the curves, the density settings stay in force and both charts are dropped.
    density.draw_density_chart &= spatial;
    density.draw_smoothness_chart &= spatial;
    processor.setFilmDensityParams(density);
    processor.setBleachBypassParams(settings(kBleachBypassTool, filmTraits));
    processor.setGrainParams(settings(kGrainTool, filmTraits && spatial));
    processor.setHalationParams(settings(kHalationTool, filmTraits && spatial));
    processor.setDiffusionParams(settings(kDiffusionTool, filmTraits && spatial));
    processor.setLensEffectsParams(settings(kLensEffectsTool, filmTraits && spatial));
    processor.setFilmModeParams(settings(kFilmModeTool, filmTraits));

    processor.setAdvancedParams(kAspectRatioParams.readAt(_params, time));
    processor.setCurrTime(time);
    processor.setSkipSpatial(!spatial);
}

// Returns a copy made under the lock, so the caller can read it while a render replaces the
// original.
OFX::RenderArguments VLEffect::lastRenderArgs() const {
    const std::lock_guard lock(_lastRenderArgsMutex);
    return last_render_args;
}

}  // namespace vl

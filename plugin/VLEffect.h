// The effect instance.
#pragma once

#include <mutex>
#include <nlohmann/json.hpp>

#include "ofxsImageEffect.h"
#include "plugin/HostFrames.h"
#include "tools/charts/ChartTools.h"
#include "tools/film_look/FilmLookTools.h"
#include "tools/film_traits/FilmTraitsTools.h"
#include "tools/shot_correction/ShotCorrectionTools.h"

namespace vl {

class VLEffectProcessor;

class VLEffect : public OFX::ImageEffect {
public:
    using Json = nlohmann::json;

    explicit VLEffect(OfxImageEffectHandle handle);

    void render(const OFX::RenderArguments& args) override;
    /// Fetches and checks the images, then fills the processor and runs it.
    void setupAndProcess(VLEffectProcessor& processor, const OFX::RenderArguments& args);
    /// Reads every parameter at that time into the processor, with the section and bypass switches folded in.
    void setupParams(VLEffectProcessor& processor, double time) const;
    /// The arguments of the most recent render. Safe to call while another thread renders.
    OFX::RenderArguments lastRenderArgs() const;

    // The host's change brackets. Values that the plug-in sets come back in brackets nested one level deeper.
    void beginEdit() override;
    void beginChanged(OFX::InstanceChangeReason reason) override;
    /// Records the change and acts at once on switches and buttons.
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& name) override;
    void changedClip(const OFX::InstanceChangedArgs& args, const std::string& name) override;
    /// Loads a chosen look and applies changed presets, then closes the bracket, also when one of those fails.
    void endChanged(OFX::InstanceChangeReason reason) override;

    /// Greys the controls that the switches, the bypasses and the Source clip leave without effect.
    void setEnabledness();
    /// Makes the host defaults of the preset-controlled parameters those of the presets now chosen.
    void updateDefaults();
    /// Sets the controls of the tool whose reset button is named, or the bypass switches, to their host defaults.
    void resetParams(const std::string& button, bool includeEnable);

    // The looks library.
    /// Lists the packs and the looks of the pack shown into their choices, whose values it leaves alone.
    void refreshPresets();
    /// Moves the look choice one look on, into the next pack after the last look; the host's report of the move loads
    /// the look.
    void loadNextPreset();
    void loadPreviousPreset();
    /// Sets the tools outside the Look Checker, and the switches, to those of the look file. False when the file
    /// cannot be read or holds no look; throws SectionError, having changed nothing, for a look that it refuses.
    bool loadProfile(const std::string& path);
    /// Writes the look file whole or not at all.
    bool saveProfile(const std::string& path);
    bool render_lut(double time, const std::string& path, int size);

    // Each tool's JSON section: see writeSection and readSection.
    Json getInputChartAsJson() const { return write(kInputChartsTool); }
    Json getOutputChartAsJson() const { return write(kOutputChartsTool); }
    Json getCurvesAsJson() const { return write(kCurvesTool); }
    Json getHighlightToneAsJson() const { return write(kHighlightToneTool); }
    Json getDynamicRangeAsJson() const { return write(kDynamicRangeTool); }
    Json getColorCompressorAsJson() const { return write(kColorCompressorTool); }
    Json getGlobalAdjustmentsAsJson() const { return write(kGlobalAdjustmentsTool); }
    Json getSkinToolAsJson() const { return write(kSkinTool); }
    Json getSkyToolAsJson() const { return write(kSkyTool); }
    Json getFoliageToolAsJson() const { return write(kFoliageTool); }
    Json getGunkRemovalAsJson() const { return write(kGunkRemovalTool); }
    Json getFilmSatAsJson() const { return write(kFilmSatTool); }
    Json getFilmDensityAsJson() const { return write(kFilmDensityTool); }
    Json getBleachBypassAsJson() const { return write(kBleachBypassTool); }
    Json getGrainAsJson() const { return write(kGrainTool); }
    Json getHalationAsJson() const { return write(kHalationTool); }
    Json getDiffusionAsJson() const { return write(kDiffusionTool); }
    Json getLensEffectsAsJson() const { return write(kLensEffectsTool); }
    Json getFilmModeAsJson() const { return write(kFilmModeTool); }

    void updateInputChartFromJson(const Json& json) { read(kInputChartsTool, json); }
    void updateOutputChartFromJson(const Json& json) { read(kOutputChartsTool, json); }
    void updateCurvesFromJson(const Json& json) { read(kCurvesTool, json); }
    void updateHighlightToneFromJson(const Json& json) { read(kHighlightToneTool, json); }
    void updateDynamicRangeFromJson(const Json& json) { read(kDynamicRangeTool, json); }
    void updateColorCompressorFromJson(const Json& json) { read(kColorCompressorTool, json); }
    void updateGlobalAdjustmentsFromJson(const Json& json) { read(kGlobalAdjustmentsTool, json); }
    void updateSkinToolFromJson(const Json& json) { read(kSkinTool, json); }
    void updateSkyToolFromJson(const Json& json) { read(kSkyTool, json); }
    void updateFoliageToolFromJson(const Json& json) { read(kFoliageTool, json); }
    void updateGunkRemovalFromJson(const Json& json) { read(kGunkRemovalTool, json); }
    void updateFilmSatFromJson(const Json& json) { read(kFilmSatTool, json); }
    void updateFilmDensityFromJson(const Json& json) { read(kFilmDensityTool, json); }
    void updateBleachBypassFromJson(const Json& json) { read(kBleachBypassTool, json); }
    void updateGrainFromJson(const Json& json) { read(kGrainTool, json); }
    void updateHalationFromJson(const Json& json) { read(kHalationTool, json); }
    void updateDiffusionFromJson(const Json& json) { read(kDiffusionTool, json); }
    void updateLensEffectsFromJson(const Json& json) { read(kLensEffectsTool, json); }
    void updateFilmModeFromJson(const Json& json) { read(kFilmModeTool, json); }

    // Presets: see PresetTable.
    void setCurvesPresetDefaults(curves_preset_e preset) { kCurvesPresets.setDefaults(_params, preset); }
    void setSkinPresetDefaults(skin_preset_e preset) { kSkinPresets.setDefaults(_params, preset); }
    void setSkyPresetDefaults(sky_preset_e preset) { kSkyPresets.setDefaults(_params, preset); }
    void setFoliagePresetDefaults(foliage_preset_e preset) { kFoliagePresets.setDefaults(_params, preset); }
    void setFilmSatPresetDefaults(film_sat_preset_e preset) { kFilmSatPresets.setDefaults(_params, preset); }
    void setLensEffectsPresetDefaults(lens_effect_preset_e preset) { kLensEffectsPresets.setDefaults(_params, preset); }
    void setFilmModePresetDefaults(film_mode_preset_e preset) { kFilmModePresets.setDefaults(_params, preset); }
    void setDiffusionPresetDefaults(diffusion_preset_e preset, diffusion_strength_e strength) {
        setDiffusionFilterDefaults(_params, preset, strength);
    }

    void applyCurvesPreset(curves_preset_e preset) { apply(kCurvesPresets, preset); }
    void applySkinPreset(skin_preset_e preset) { apply(kSkinPresets, preset); }
    void applySkyPreset(sky_preset_e preset) { apply(kSkyPresets, preset); }
    void applyFoliagePreset(foliage_preset_e preset) { apply(kFoliagePresets, preset); }
    void applyFilmSatPreset(film_sat_preset_e preset) { apply(kFilmSatPresets, preset); }
    void applyLensEffectsPreset(lens_effect_preset_e preset) { apply(kLensEffectsPresets, preset); }
    void applyFilmModePreset(film_mode_preset_e preset) { apply(kFilmModePresets, preset); }
    void applyDiffusionPreset(diffusion_preset_e preset, diffusion_strength_e strength) {
        applyDiffusionFilter(_params, preset, strength, parameters_changed);
    }

private:
    // The rules that run as a bracket closes, in this order.
    void resetLookOnPackChoice(OFX::InstanceChangeReason reason);
    void loadChosenLook(OFX::InstanceChangeReason reason);
    void applyChangedPresets(OFX::InstanceChangeReason reason);
    void closeBracket();

    void walkLooks(bool forward);
    /// A look that the look list offers, from the folder that the list shows.
    bool loadListedLook(const std::string& look);
    /// A look that is refused is named in a message box with the reason, and fails the action.
    bool loadProfileSayingWhyNot(const std::string& path, const std::string& shownName);
    void loadLookFromChooser();
    void saveLookFromChooser();
    void exportLut(double time, int size);

    bool isOn(std::string_view name) const;
    std::string choice(std::string_view name) const;

    Json write(const auto& tool) const { return writeSection(tool.section(), _params); }
    void read(const auto& tool, const Json& json) { readSection(tool.section(), _params, json); }
    void apply(const auto& presets, auto preset) { presets.apply(_params, preset, parameters_changed); }

    // The state of the host's change brackets, touched only by its parameter actions.
    int change_level = 0;
    bool preset_nav_requested = false;
    ChangedParameters parameters_changed;
    bool preset_param_changed = false;

    HostFrames _hostFrames;

    mutable std::mutex _lastRenderArgsMutex;
    OFX::RenderArguments last_render_args;

    OFX::Clip* _outputClip;
    OFX::Clip* _sourceClip;
    ParamHandles _params;
};

}  // namespace vl

#include "plugin/ToolPanels.h"

namespace vl {

const std::vector<ToolPanel>& toolPanels() {
    using enum PanelSection;
#define SECTION_PAIR(name) &VLEffect::get##name##AsJson, &VLEffect::update##name##FromJson
    // Built on first use, after the tools' own tables.
    // clang-format off
    static const std::vector<ToolPanel> panels{
        {"ic_", kInputChartsTool.keys(),       LookChecker,    true,  SECTION_PAIR(InputChart)},
        {"oc_", kOutputChartsTool.keys(),      LookChecker,    false, SECTION_PAIR(OutputChart)},
        {"cu_", kCurvesTool.keys(),            FilmLook,       false, SECTION_PAIR(Curves)},
        {"ht_", kHighlightToneTool.keys(),     FilmLook,       false, SECTION_PAIR(HighlightTone)},
        {"dr_", kDynamicRangeTool.keys(),      FilmLook,       true,  SECTION_PAIR(DynamicRange)},
        {"cc_", kColorCompressorTool.keys(),   FilmLook,       false, SECTION_PAIR(ColorCompressor)},
        {"ga_", kGlobalAdjustmentsTool.keys(), FilmLook,       false, SECTION_PAIR(GlobalAdjustments)},
        {"st_", kSkinTool.keys(),              ShotCorrection, false, SECTION_PAIR(SkinTool)},
        {"sk_", kSkyTool.keys(),               ShotCorrection, false, SECTION_PAIR(SkyTool)},
        {"fo_", kFoliageTool.keys(),           ShotCorrection, false, SECTION_PAIR(FoliageTool)},
        {"gk_", kGunkRemovalTool.keys(),       ShotCorrection, false, SECTION_PAIR(GunkRemoval)},
        {"fs_", kFilmSatTool.keys(),           FilmTraits,     false, SECTION_PAIR(FilmSat)},
        {"fd_", kFilmDensityTool.keys(),       FilmTraits,     false, SECTION_PAIR(FilmDensity)},
        {"bb_", kBleachBypassTool.keys(),      FilmTraits,     false, SECTION_PAIR(BleachBypass)},
        {"gr_", kGrainTool.keys(),             FilmTraits,     true,  SECTION_PAIR(Grain)},
        {"ha_", kHalationTool.keys(),          FilmTraits,     true,  SECTION_PAIR(Halation)},
        {"df_", kDiffusionTool.keys(),         FilmTraits,     true,  SECTION_PAIR(Diffusion)},
        {"le_", kLensEffectsTool.keys(),       FilmTraits,     true,  SECTION_PAIR(LensEffects)},
        {"fm_", kFilmModeTool.keys(),          FilmTraits,     false, SECTION_PAIR(FilmMode)},
    };
    // clang-format on
#undef SECTION_PAIR
    return panels;
}

const ToolPanel* toolOfButton(std::string_view button, std::string_view suffix) {
    for (const ToolPanel& tool : toolPanels()) {
        if (button.size() == tool.prefix.size() + suffix.size() && button.starts_with(tool.prefix) &&
            button.ends_with(suffix)) {
            return &tool;
        }
    }
    return nullptr;
}

}  // namespace vl

/*
 * Holds one row per tool, so that code for all of them can loop: setEnabledness takes the section,
 * spatial flag and parameters from a row, resetParams its identifiers, and the copy and paste
 * buttons its two member functions. toolOfButton finds the row by a button's name. The list is
 * const once built, so pointers into it stay valid.
 */
#include "plugin/ToolPanels.h"

namespace vl {

// The section and spatial columns steer what setEnabledness greys. setupParams spells out the same
// rules for rendering, so a change to either column has to be made there too.
const std::vector<ToolPanel>& toolPanels() {
    using enum PanelSection;
// SECTION_PAIR(Curves) gives getCurvesAsJson and updateCurvesFromJson, in the order of ToolPanel's
// write and read.
#define SECTION_PAIR(name) &VLEffect::get##name##AsJson, &VLEffect::update##name##FromJson
    // Built on first use, after the tools' own tables.
    // clang-format off
    static const std::vector<ToolPanel> panels{
        {"ic_", kInputChartsTool.section(),       LookChecker,    true,  SECTION_PAIR(InputChart)},
        {"oc_", kOutputChartsTool.section(),      LookChecker,    false, SECTION_PAIR(OutputChart)},
        {"cu_", kCurvesTool.section(),            FilmLook,       false, SECTION_PAIR(Curves)},
        {"ht_", kHighlightToneTool.section(),     FilmLook,       false, SECTION_PAIR(HighlightTone)},
        {"dr_", kDynamicRangeTool.section(),      FilmLook,       true,  SECTION_PAIR(DynamicRange)},
        {"cc_", kColorCompressorTool.section(),   FilmLook,       false, SECTION_PAIR(ColorCompressor)},
        {"ga_", kGlobalAdjustmentsTool.section(), FilmLook,       false, SECTION_PAIR(GlobalAdjustments)},
        {"st_", kSkinTool.section(),              ShotCorrection, false, SECTION_PAIR(SkinTool)},
        {"sk_", kSkyTool.section(),               ShotCorrection, false, SECTION_PAIR(SkyTool)},
        {"fo_", kFoliageTool.section(),           ShotCorrection, false, SECTION_PAIR(FoliageTool)},
        {"gk_", kGunkRemovalTool.section(),       ShotCorrection, false, SECTION_PAIR(GunkRemoval)},
        {"fs_", kFilmSatTool.section(),           FilmTraits,     false, SECTION_PAIR(FilmSat)},
        {"fd_", kFilmDensityTool.section(),       FilmTraits,     false, SECTION_PAIR(FilmDensity)},
        {"bb_", kBleachBypassTool.section(),      FilmTraits,     false, SECTION_PAIR(BleachBypass)},
        {"gr_", kGrainTool.section(),             FilmTraits,     true,  SECTION_PAIR(Grain)},
        {"ha_", kHalationTool.section(),          FilmTraits,     true,  SECTION_PAIR(Halation)},
        {"df_", kDiffusionTool.section(),         FilmTraits,     true,  SECTION_PAIR(Diffusion)},
        {"le_", kLensEffectsTool.section(),       FilmTraits,     true,  SECTION_PAIR(LensEffects)},
        {"fm_", kFilmModeTool.section(),          FilmTraits,     false, SECTION_PAIR(FilmMode)},
    };
    // clang-format on
#undef SECTION_PAIR
    return panels;
}

const ToolPanel* toolOfButton(std::string_view button, std::string_view suffix) {
    for (const ToolPanel& tool : toolPanels()) {
        // The length test allows nothing between prefix and suffix: "cu_reset" has 3 + 5
        // characters and matches, while "bypass_reset" has 12 and fits no row, so changedParam and
        // resetParams test for it by name.
        if (button.size() == tool.prefix.size() + suffix.size() && button.starts_with(tool.prefix) &&
            button.ends_with(suffix)) {
            return &tool;
        }
    }
    return nullptr;
}

}  // namespace vl

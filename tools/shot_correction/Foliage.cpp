/*
 * Ties the foliage controls' string identifiers to the fields of `fo_params_t`, and gives the
 * preset's name and values. The preset entry goes through a converter, since it arrives as text
 * and ends as an enumerator.
 */
#include "tools/Options.h"
#include "tools/shot_correction/ShotCorrectionTools.h"

namespace vl {

using Params = fo_params_t;

// clang-format off
const Tool<Params> kFoliageTool{"foliageTool", {
    {"fo_preset", str_to_foliage_preset},
    {"fo_exposure", &Params::exposure},
    {"fo_saturation", &Params::saturation},
    {"fo_depth", &Params::depth},
    {"fo_hue", &Params::hue},
    {"fo_contrast", &Params::contrast},
    {"fo_target_hue", &Params::target_hue},
    {"fo_target_saturation", &Params::target_saturation},
    {"fo_falloff", &Params::falloff},
    {"fo_blend", &Params::blend},
    {"fo_enable", &Params::enable},
}};

// Values pair with the identifiers by position. Saturation and contrast are factors, hence 1 where
// the others are 0; with these five `make_sector_frame` sets `identity`.
const PresetTable<foliage_preset_e> kFoliagePresets{
    {"fo_exposure", "fo_saturation", "fo_depth", "fo_hue", "fo_contrast"},
    {
        {FOLIAGE_PRESET_NEUTRAL, {0, 1, 0, 0, 1}},
    }};
// clang-format on

foliage_preset_e str_to_foliage_preset(const std::string& identifier) {
    return findEnumerator<foliage_preset_e>(identifier, {NAMED(FOLIAGE_PRESET_NEUTRAL)});
}

}  // namespace vl

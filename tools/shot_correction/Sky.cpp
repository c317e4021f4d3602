/*
 * Ties the sky controls' string identifiers to the fields of `sk_params_t`, and gives the preset's
 * name and values.
 */
#include "tools/Options.h"
#include "tools/shot_correction/ShotCorrectionTools.h"

namespace vl {

using Params = sk_params_t;

// clang-format off
const Tool<Params> kSkyTool{"skyTool", {
    {"sk_preset", str_to_sky_preset},
    {"sk_exposure", &Params::exposure},
    {"sk_saturation", &Params::saturation},
    {"sk_depth", &Params::depth},
    {"sk_hue", &Params::hue},
    {"sk_contrast", &Params::contrast},
    {"sk_target_hue", &Params::target_hue},
    {"sk_target_saturation", &Params::target_saturation},
    {"sk_falloff", &Params::falloff},
    {"sk_blend", &Params::blend},
    {"sk_enable", &Params::enable},
}};

// Only the five adjustments are listed; the target, falloff and blend have no preset values. In
// this order, 0, 1, 0, 0, 1 leaves every colour as it is, whatever the target.
const PresetTable<sky_preset_e> kSkyPresets{
    {"sk_exposure", "sk_saturation", "sk_depth", "sk_hue", "sk_contrast"},
    {
        {SKY_PRESET_NEUTRAL, {0, 1, 0, 0, 1}},
    }};
// clang-format on

sky_preset_e str_to_sky_preset(const std::string& identifier) {
    return findEnumerator<sky_preset_e>(identifier, {NAMED(SKY_PRESET_NEUTRAL)});
}

}  // namespace vl

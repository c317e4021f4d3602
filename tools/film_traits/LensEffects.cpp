/*
 * Binds the lens effect parameters to le_params_t, lists the preset values and parses the preset
 * and channel names. A channel name can be read in two ways: as any listed enumerator, or only as
 * one that the catalogue offers for chromatic aberration, which is the parser the tool uses.
 */
#include <algorithm>

#include "catalogue/Definition.h"
#include "tools/Options.h"
#include "tools/film_traits/FilmTraitsTools.h"

namespace vl {

using Params = le_params_t;

// clang-format off
const Tool<Params> kLensEffectsTool{"lensEffects", {
    {"le_preset", &Params::preset, str_to_lens_effects_preset},
    {"le_protection_radius", &Params::protection_radius},
    {"le_ellipse_shape", &Params::ellipse_shape},
    {"le_blur_angle", &Params::blur_angle},
    {"le_blur_thickness", &Params::blur_thickness},
    {"le_vignette_intensity", &Params::vignette_intensity},
    {"le_vignette_radius", &Params::vignette_radius},
    {"le_vignette_falloff", &Params::vignette_falloff},
    {"le_chromatic_aberration", &Params::chromatic_aberration_amount, {.key = "le_chromatic_aberration_amount"}},
    {"le_chromatic_aberration_channel", &Params::chromatic_aberration_channel, str_to_aberration_channel},
    {"le_enable", &Params::enable},
}};

// The channel is given by name, the rest as numbers. An aberration of 0.25 leaves red 0.75 of the
// swirl's radius and angle, while 0.0 treats all channels alike.
const PresetTable<lens_effect_preset_e> kLensEffectsPresets{
    {"le_protection_radius", "le_ellipse_shape", "le_blur_angle", "le_blur_thickness", "le_vignette_intensity",
     "le_vignette_radius", "le_vignette_falloff", "le_chromatic_aberration", "le_chromatic_aberration_channel"},
    {
        {LE_PRESET_NONE, {0.25, 1.0, 2.0, 2.0, 0.0, 0.25, 0.75, 0.0,  "CHANNEL_R"}},
        {LE_PRESET_B,    {0.0,  0.7, 3.0, 2.0, 0.5, 0.1,  0.75, 0.0,  "CHANNEL_R"}},
        {LE_PRESET_S,    {0.0,  1.4, 3.0, 2.0, 1.0, 0.2,  1.0,  0.25, "CHANNEL_R"}},
    }};
// clang-format on

lens_effect_preset_e str_to_lens_effects_preset(const std::string& identifier) {
    return findEnumerator<lens_effect_preset_e>(identifier,
                                                {NAMED(LE_PRESET_NONE), NAMED(LE_PRESET_B), NAMED(LE_PRESET_S)});
}

channel_e str_to_channel(const std::string& identifier) {
    return findEnumerator<channel_e>(
        identifier, {NAMED(CHANNEL_R), NAMED(CHANNEL_G), NAMED(CHANNEL_B), NAMED(CHANNEL_A), NAMED(CHANNEL_RGB),
                     NAMED(CHANNEL_RGBA), NAMED(CHANNEL_RG)});
}

channel_e str_to_aberration_channel(const std::string& identifier) {
    // Parsed against the full list first, so the check below only has to narrow names that already
    // have an enumerator.
    const channel_e channel = str_to_channel(identifier);
    // The row must exist and hold a Choice, since it is used below without a test. Renaming the
    // parameter means changing this string too.
    const auto row = std::ranges::find_if(catalogue::filmTraitsDefinitions(), [](const catalogue::Definition& row) {
        return std::string_view(row.identifier) == "le_chromatic_aberration_channel";
    });
    // Compares identifiers, not enumerator values, so the catalogue's options must be spelled like
    // the enumerators. CHANNEL_RGBA, for one, parses above but passes only if it is an option.
    if (std::ranges::none_of(std::get<catalogue::Choice>(row->kind).options,
                             [&](const catalogue::Option& option) { return identifier == option.identifier; })) {
        throw OFX::Exception::Suite(kOfxStatErrValue, "'" + identifier + "' is not a chromatic aberration channel");
    }
    return channel;
}

}  // namespace vl

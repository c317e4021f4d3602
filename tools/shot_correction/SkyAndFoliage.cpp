// The sky and the foliage tool are one sector adjuster, aimed at blues or at greens: one table under two prefixes.
#include <deque>

#include "tools/Options.h"
#include "tools/shot_correction/ShotCorrectionTools.h"

namespace vl {
namespace {

using Params = sk_params_t;  // and fo_params_t, the same struct

/// The prefix and the name joined, kept for as long as the tables that point to it.
const char* joined(const char* prefix, const char* name) {
    static std::deque<std::string> kept;
    return kept.emplace_back(std::string(prefix) + name).c_str();
}

template <class Preset>
Tool<Params> sectorTool(const char* sectionKey, const char* prefix, Preset (*convert)(const std::string&)) {
    const auto id = [&](const char* name) { return joined(prefix, name); };
    return {sectionKey,
            {
                {id("preset"), convert},
                {id("exposure"), &Params::exposure},
                {id("saturation"), &Params::saturation},
                {id("depth"), &Params::depth},
                {id("hue"), &Params::hue},
                {id("contrast"), &Params::contrast},
                {id("target_hue"), &Params::target_hue},
                {id("target_saturation"), &Params::target_saturation},
                {id("falloff"), &Params::falloff},
                {id("blend"), &Params::blend},
                {id("enable"), &Params::enable},
            }};
}

template <class Preset>
PresetTable<Preset> sectorPresets(const char* prefix, Preset neutral) {
    const auto id = [&](const char* name) { return joined(prefix, name); };
    return {{id("exposure"), id("saturation"), id("depth"), id("hue"), id("contrast")}, {{neutral, {0, 1, 0, 0, 1}}}};
}

}  // namespace

const Tool<sk_params_t> kSkyTool = sectorTool("skyTool", "sk_", str_to_sky_preset);
const PresetTable<sky_preset_e> kSkyPresets = sectorPresets("sk_", SKY_PRESET_NEUTRAL);

sky_preset_e str_to_sky_preset(const std::string& identifier) {
    return findEnumerator<sky_preset_e>(identifier, {NAMED(SKY_PRESET_NEUTRAL)});
}

const Tool<fo_params_t> kFoliageTool = sectorTool("foliageTool", "fo_", str_to_foliage_preset);
const PresetTable<foliage_preset_e> kFoliagePresets = sectorPresets("fo_", FOLIAGE_PRESET_NEUTRAL);

foliage_preset_e str_to_foliage_preset(const std::string& identifier) {
    return findEnumerator<foliage_preset_e>(identifier, {NAMED(FOLIAGE_PRESET_NEUTRAL)});
}

}  // namespace vl

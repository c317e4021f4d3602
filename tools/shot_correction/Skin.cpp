/*
 * Ties the skin controls' string identifiers to the fields of `st_params_t`, and gives two presets
 * by name and values.
 */
#include "tools/Options.h"
#include "tools/shot_correction/ShotCorrectionTools.h"

namespace vl {

using Params = st_params_t;

// clang-format off
const Tool<Params> kSkinTool{"skinTool", {
    {"st_preset", str_to_skin_preset},
    {"st_rad_skin", &Params::rad_skin},
    {"st_rosy_skin", &Params::rosy_skin},
    {"st_even_skin", &Params::even_skin},
    {"st_sat_skin", &Params::sat_skin},
    {"st_pop_skin", &Params::pop_skin},
    {"st_rot_skin", &Params::rot_skin},
    {"st_blend", &Params::blend},
    {"st_enable", &Params::enable},
}};

// Each row follows the order of the identifiers above it. The neutral row meets the `identity`
// test in `skin_tool_setup`. The second keeps saturation at 1, yet its rosy 0.271 still turns the
// mixer on, with a factor of 1.271.
const PresetTable<skin_preset_e> kSkinPresets{
    {"st_rad_skin", "st_rosy_skin", "st_even_skin", "st_sat_skin", "st_pop_skin", "st_rot_skin"},
    {
        {SKIN_PRESET_NEUTRAL,     {0,     0,     0,     1.0, 0,     0}},
        {SKIN_PRESET_DEFAULT_POP, {0.066, 0.271, 0.733, 1.0, 0.709, 0}},
    }};
// clang-format on

skin_preset_e str_to_skin_preset(const std::string& identifier) {
    return findEnumerator<skin_preset_e>(identifier, {NAMED(SKIN_PRESET_NEUTRAL), NAMED(SKIN_PRESET_DEFAULT_POP)});
}

}  // namespace vl

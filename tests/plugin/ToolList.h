// The nineteen tools, as the tests know them.
#pragma once

#include "tests/plugin/LinkedPlugin.h"

namespace vl::test {

// Ties the parameters of one tool to the node whose recorded bytes hold its struct and to its JSON
// section. Settings decodes those bytes from the row, so a changed struct needs its row changed
// too.
struct ToolFacts {
    // Three characters with the underscore; Settings takes name[3] for the start of the field
    // name.
    std::string prefix;
    const char* sectionKey;
    // A pointer to a member, bound to no effect: the caller supplies one, as in
    // (effect.*tool.write)().
    VLEffect::Json (VLEffect::*write)() const;
    void (VLEffect::*read)(const VLEffect::Json&);
    int node;  ///< One that carries the tool's struct.
    /// The struct's fields in order, each by its parameter without the prefix. "-" is a float that no parameter feeds;
    /// "ASPECT", "WIDTH" and "HEIGHT" come from the frame.
    std::string fields;
};

// Pastes one name into both pointers and fills write and read at once, in that order, so a row
// cannot pair the writer of one tool with the reader of another.
#define SECTION_PAIR(name) &VLEffect::get##name##AsJson, &VLEffect::update##name##FromJson

// clang-format off
inline const ToolFacts kToolList[] = {
    {"ic_", "inputCharts", SECTION_PAIR(InputChart), 1,
     "draw_colorchecker skin_chart mid_gray_patch exposure_ramp num_exposure_steps smoothness_chart "
     "smoothness_chart_hue gray_ramp hald_image chart_size ASPECT enable"},
    {"oc_", "outputCharts", SECTION_PAIR(OutputChart), 33, "false_color_type hide_legends ASPECT blend enable"},
    {"cu_", "curves", SECTION_PAIR(Curves), 26,
     "lum_blacks lum_undertones lum_highlights lum_whites lum_gamma red_gamma green_gamma blue_gamma "
     "red_blacks green_blacks blue_blacks red_undertones green_undertones blue_undertones "
     "red_highlights green_highlights blue_highlights red_whites green_whites blue_whites "
     "undertones_center highlights_center white_point blend draw_charts ASPECT enable"},
    {"ht_", "highlightTone", SECTION_PAIR(HighlightTone), 28,
     "strength highlight_threshold highlight_falloff hue blend enable"},
    {"dr_", "dynamicRange", SECTION_PAIR(DynamicRange), 12,
     "shadow_stops highlight_stops radius shadow_cutoff highlight_cutoff mask_feathering_stops ASPECT blend enable"},
    {"cc_", "colorCompressor", SECTION_PAIR(ColorCompressor), 6,
     "target_hue target_sat compress_near compress_far near_color_cutoff skin_hue_rotate_deg distance_balance "
     "blend enable"},
    {"ga_", "global_adjustments", SECTION_PAIR(GlobalAdjustments), 24,
     "global_exp global_temp global_tint global_sat global_hue blend enable"},
    {"st_", "skinTool", SECTION_PAIR(SkinTool), 3,
     "rad_skin rosy_skin even_skin sat_skin pop_skin rot_skin - - blend enable"},
    {"sk_", "skyTool", SECTION_PAIR(SkyTool), 4,
     "exposure saturation depth hue contrast target_hue target_saturation falloff blend enable"},
    {"fo_", "foliageTool", SECTION_PAIR(FoliageTool), 5,
     "exposure saturation depth hue contrast target_hue target_saturation falloff blend enable"},
    {"gk_", "gunkRemoval", SECTION_PAIR(GunkRemoval), 2,
     "strength target_hue left_falloff right_falloff hue_rotation blend enable"},
    {"fs_", "filmSat", SECTION_PAIR(FilmSat), 8,
     "shadow_max_sat_output midtone_mid_sat_output highlight_max_sat_output saturation_cap shadow_position "
     "highlight_position mid_sat_x blend enable"},
    {"fd_", "filmDensity", SECTION_PAIR(FilmDensity), 7,
     "global_density global_smoothness red_density red_smoothness yellow_density yellow_smoothness "
     "green_density green_smoothness cyan_density cyan_smoothness blue_density blue_smoothness "
     "magenta_density magenta_smoothness saturation_cap saturation_boost draw_density_chart draw_smoothness_chart "
     "hue_positions blend enable"},
    {"bb_", "bleachBypass", SECTION_PAIR(BleachBypass), 27, "bleach_gamma bleach_bypass_blend enable"},
    {"gr_", "grain", SECTION_PAIR(Grain), 29, "preset strength saturation mode blue_strength blur ASPECT blend enable"},
    {"ha_", "halation", SECTION_PAIR(Halation), 23, "intensity hue sat blur_amt preset ASPECT enable"},
    {"df_", "diffusion", SECTION_PAIR(Diffusion), 20,
     "preset strength scale_k x_pos_0 y_pos_0 x_pos_1 y_pos_1 x_pos_2 y_pos_2 x_pos_3 y_pos_3 x_pos_4 y_pos_4 "
     "x_pos_5 y_pos_5 x_pos_6 y_pos_6 draw_falloff ASPECT saturation_boost overall_radius base_strength "
     "WIDTH HEIGHT enable"},
    {"le_", "lensEffects", SECTION_PAIR(LensEffects), 13,
     "preset protection_radius ellipse_shape blur_angle blur_thickness vignette_intensity vignette_radius "
     "vignette_falloff chromatic_aberration chromatic_aberration_channel ASPECT enable"},
    {"fm_", "filmMode", SECTION_PAIR(FilmMode), 32, "preset blend enable"},
};
// clang-format on

/// Sets every value parameter with the prefix to a value within its range that is not its default, a preset before
/// the sliders it moves, and answers the names.
inline std::vector<std::string> disturb(host::Instance& instance, const std::string& prefix) {
    std::vector<std::string> names;
    // Runs in the order in which the effect holds its parameters, and the promise about presets
    // rests on it: a preset set after its sliders could move them again.
    for (const host::Param& param : instance.effect().params) {
        // Parameters without a value have nothing to change and are not among the names answered.
        if (!param.value || !param.name.starts_with(prefix)) continue;
        // Read at the parameter's own turn, since a preset set earlier in the loop may have moved
        // this default.
        const host::Value initial = instance.defaultValue(param.name);
        // T comes from the argument and must be the type that the value holds: 0.125 asks for a
        // double, 1 for an int. With another type in the value std::get throws.
        const auto step = [&]<class T>(T by) {
            const T moved = std::get<T>(initial) + by;
            // Upwards if the maximum allows, else downwards: with a maximum of 1, a default of 0.5
            // becomes 0.625 and a default of 1 becomes 0.875. The minimum is not consulted, so the
            // range needs room for that step below.
            return moved <= param.properties.get<T>(kOfxParamPropMax) ? moved : std::get<T>(initial) - by;
        };
        host::Value other;
        if (param.type() == kOfxParamTypeDouble) other = step(0.125);
        if (param.type() == kOfxParamTypeInteger) other = step(1);
        // Booleans are stored as int, so the negation is turned back from bool.
        if (param.type() == kOfxParamTypeBoolean) other = int{!std::get<int>(initial)};
        if (param.type() == kOfxParamTypeStrChoice) {
            const auto options = instance.options(param.name);
            // The last option, or the first if the last is the default; a change needs at least
            // two options.
            other = options.back() == std::get<std::string>(initial) ? options.front() : options.back();
        }
        instance.set(param.name, other).require("setting " + param.name);
        names.push_back(param.name);
    }
    return names;
}

}  // namespace vl::test

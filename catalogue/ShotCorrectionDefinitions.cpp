// The Shot Correction section.
#include "catalogue/Definition.h"

namespace vl::catalogue {
namespace {

// clang-format off
constexpr Option kStPresetOptions[] = {
    {"SKIN_PRESET_NEUTRAL", "Neutral"},
    {"SKIN_PRESET_DEFAULT_POP", "Default Pop"},
};
// The first string of an option is its id and the second its label. The sk_preset row names its
// starting option by id, so "SKY_PRESET_NEUTRAL" has to be spelt the same here and there; changing
// one alone would leave the choice starting on an option that its own list does not contain. A new
// preset is a new row in this list, and the table below needs no edit unless the starting option
// changes too.
constexpr Option kSkPresetOptions[] = {
    {"SKY_PRESET_NEUTRAL", "Neutral"},
};
// Kept apart from the skin and sky lists because each choice row takes one list of its own. The
// label "Neutral" occurs in all three, so a label cannot tell which tool a preset belongs to; the
// id, which begins with the tool's name, can. The lists stand before the table because its rows
// refer to them, and they have static storage, which lets a constexpr table point at them. As with
// the sky, the fo_preset row repeats the id as its starting option.
constexpr Option kFoPresetOptions[] = {
    {"FOLIAGE_PRESET_NEUTRAL", "Neutral"},
};

// Rows form a tree through the parent id in the second column: sk_target_hue sits in customSky,
// that in sky, and that in shot_corrections. A parent stands before its children throughout.
// Labels such as "Blend" and "Exposure" recur between tools, so only the id tells rows apart. A
// Double reads as start, lowest, highest and step, and the start must lie within the range. The
// hue targets use different ranges: the sky's 210 fits 0 to 360 but would fall outside the -180 to
// 180 of foliage and gunk, where the same angle is -150.
constexpr Definition kDefinitions[] = {
    {"shot_corrections_enable", kTopLevel,          "Enable Shot Corrections", Boolean{true}, "Enable or disable all shot correction adjustments"},
    {"shot_corrections",        kTopLevel,          "Shot Correction",         Group{kOpen}, "Shot Correction"},
    {"skin",                    "shot_corrections", "Skin Tones",              Group{kClosed}, "Skin Tones"},
    {"st_reset",                "skin",             "Reset Skin Tones",        Button{}, "Reset the Skin Tones adjustments to default values"},
    {"st_enable",               "skin",             "Enable Skin Tones",       Boolean{false}, "Enable the Skin Tones tools"},
    {"st_preset",               "skin",             "Skin Preset",             Choice{"SKIN_PRESET_NEUTRAL", kStPresetOptions}, "Choose a Skin preset."},
    {"st_rad_skin",             "skin",             "Radiant Skin",            Double{0, 0, 0.5, 0.001}, "Control how bright the skin is."},
    {"st_rosy_skin",            "skin",             "Rosy Skin",               Double{0, 0, 1, 0.001}, "Control the red separation in the skin."},
    {"st_even_skin",            "skin",             "Even Skin",               Double{0, 0, 1.5, 0.001}, "Control how unified the Skin hues are."},
    {"st_sat_skin",             "skin",             "Saturate Skin",           Double{1, 0.5, 1.5, 0.01}, "Adjust the saturation of the skin tones."},
    {"st_pop_skin",             "skin",             "Pop Skin",                Double{0, 0, 1.5, 0.001}, "Adds contrast and warmth to the skin."},
    {"st_rot_skin",             "skin",             "Rotate Skin",             Double{0, -30, 30, 0.001}, "Rotate the skin hue."},
    {"st_blend",                "skin",             "Blend",                   Double{1, 0, 1, 0.01}, "Adjust the overall intensity of the Skin Tones"},
    {"st_copy",                 "skin",             "Copy Skin Tones",         Button{}, "Copy the current Skin Tones adjustments"},
    {"st_paste",                "skin",             "Paste Skin Tones",        Button{}, "Paste the copied Skin Tones adjustments"},

    {"sky",                  "shot_corrections", "Sky",                  Group{kClosed}, "Sky"},
    {"sk_reset",             "sky",              "Reset Sky Tool",       Button{}, "Reset the Sky Tool adjustments to default values"},
    {"sk_enable",            "sky",              "Enable Sky",           Boolean{false}, "Enable the Sky Tool adjustments"},
    {"sk_preset",            "sky",              "Sky Preset",           Choice{"SKY_PRESET_NEUTRAL", kSkPresetOptions}, "Choose a Sky preset."},
    {"sk_exposure",          "sky",              "Exposure",             Double{0, -3, 3, 0.01}, "Adjust the exposure of the sky."},
    {"sk_saturation",        "sky",              "Saturation",           Double{1, 0, 2, 0.01}, "Adjust the saturation of the sky."},
    {"sk_depth",             "sky",              "Sky Depth",            Double{0, 0, 1, 0.01}, "Makes the sky darker and more colorful"},
    {"sk_hue",               "sky",              "Hue",                  Double{0, -50, 50, 0.01}, "Adjust the hue of the sky."},
    {"sk_contrast",          "sky",              "Contrast",             Double{1, 1, 1.6, 0.01}, "Adjust the contrast of the sky."},
    {"customSky",            "sky",              "Custom Sky",           Group{kClosed}, "Customize the Sky Tool."},
    {"sk_target_hue",        "customSky",        "Target Hue",           Double{210, 0, 360, 0.01}, "Set the target hue for sky selection."},
    {"sk_falloff",           "customSky",        "Hue Rotation Falloff", Double{0.2, 0, 1, 0.01}, "Set the falloff for hue rotation."},
    {"sk_target_saturation", "customSky",        "Protect Low Sats",     Double{0.4, 0.001, 1, 0.001}, "How much to falloff the adjustment towards lower saturations."},
    {"sk_blend",             "sky",              "Blend",                Double{1, 0, 1, 0.01}, "Adjust the blend strength of the sky effect."},
    {"sk_copy",              "sky",              "Copy Sky Tool",        Button{}, "Copy the current Sky Tool adjustments"},
    {"sk_paste",             "sky",              "Paste Sky Tool",       Button{}, "Paste the copied Sky Tool adjustments"},

    {"foliage",              "shot_corrections", "Foliage",              Group{kClosed}, "Foliage"},
    {"fo_reset",             "foliage",          "Reset Foliage Tool",   Button{}, "Reset the Foliage Tool adjustments to default values"},
    {"fo_enable",            "foliage",          "Enable Foliage",       Boolean{false}, "Enable the Foliage Tool adjustments"},
    {"fo_preset",            "foliage",          "Foliage Preset",       Choice{"FOLIAGE_PRESET_NEUTRAL", kFoPresetOptions}, "Choose a Foliage preset."},
    {"fo_exposure",          "foliage",          "Exposure",             Double{0, -2, 2, 0.01}, "Adjust the exposure of the foliage."},
    {"fo_saturation",        "foliage",          "Saturation",           Double{1, 0, 2, 0.01}, "Adjust the saturation of the foliage."},
    {"fo_depth",             "foliage",          "Foliage Depth",        Double{0, 0, 1, 0.01}, "Makes the foliage darker and more colorful"},
    {"fo_hue",               "foliage",          "Hue",                  Double{0, -60, 60, 0.01}, "Adjust the hue of the foliage."},
    {"fo_contrast",          "foliage",          "Contrast",             Double{1, 1, 1.6, 0.01}, "Adjust the contrast of the foliage."},
    {"customFoliage",        "foliage",          "Custom Foliage",       Group{kClosed}, "Customize the Foliage Tool."},
    {"fo_target_hue",        "customFoliage",    "Target Hue",           Double{120, -180, 180, 0.01}, "Set the target hue for foliage selection."},
    {"fo_falloff",           "customFoliage",    "Hue Rotation Falloff", Double{0.2, 0, 1, 0.01}, "Set the falloff for hue rotation of foliage."},
    {"fo_target_saturation", "customFoliage",    "Protect Low Sats",     Double{0.4, 0.001, 1, 0.001}, "How much to falloff the adjustment towards lower saturations."},
    {"fo_blend",             "foliage",          "Blend",                Double{1, 0, 1, 0.01}, "Adjust the blend strength of the foliage effect."},
    {"fo_copy",              "foliage",          "Copy Foliage Tool",    Button{}, "Copy the current Foliage Tool adjustments"},
    {"fo_paste",             "foliage",          "Paste Foliage Tool",   Button{}, "Paste the copied Foliage Tool adjustments"},

    {"gk_group",          "shot_corrections",  "Gunk Removal",        Group{kClosed}, "Gunk Removal"},
    {"gk_reset",          "gk_group",          "Reset Gunk Removal",  Button{}, "Reset the Gunk Removal adjustments to default values"},
    {"gk_enable",         "gk_group",          "Enable Gunk Removal", Boolean{false}, "Enable the Gunk Removal effect"},
    {"gk_strength",       "gk_group",          "Strength",            Double{0.35, 0, 1, 0.01}, "Adjust the strength of the Gunk Removal effect"},
    {"customGunkRemoval", "gk_group",          "Custom Gunk Removal", Group{kClosed}, "Customize the Gunk Removal."},
    {"gk_target_hue",     "customGunkRemoval", "Target Hue",          Double{60, -180, 180, 0.01}, "Adjust the target hue for gunk removal."},
    {"gk_left_falloff",   "customGunkRemoval", "Left Falloff",        Double{-10, -90, 90, 0.01}, "Set the left hue target, this is measured in degrees from the skin tone line"},
    {"gk_right_falloff",  "customGunkRemoval", "Right Falloff",       Double{52, 0, 90, 0.01}, "Set the right limit hue, this is measured in degrees from the target gunk hue"},
    {"gk_hue_rotation",   "customGunkRemoval", "Hue Rotation",        Double{0, -20, 20, 0.01}, "Rotate the hue for gunk removal.", kHidden},
    {"gk_blend",          "gk_group",          "Blend",               Double{1, 0, 1, 0.01}, "Adjust the intensity of the overall Gunk Removal effect"},
    {"gk_copy",           "gk_group",          "Copy Gunk Removal",   Button{}, "Copy the current Gunk Removal adjustments"},
    {"gk_paste",          "gk_group",          "Paste Gunk Removal",  Button{}, "Paste the copied Gunk Removal adjustments"},
};
// clang-format on

}  // namespace

// Hands over the whole section as one table with static storage. Its starting values matter to a
// new instance: the section's own switch is true while the four tools' switches are false, so a
// tool has to be enabled by itself. Most sliders start where they change nothing, such as an
// exposure of 0 or a saturation of 1, but gk_strength starts at 0.35 and the blends at 1, so
// enabling gunk removal has a strength to work with at once. The contrast sliders start at their
// lowest value, 1, and can only raise it.
Definitions shotCorrectionDefinitions() { return kDefinitions; }

}  // namespace vl::catalogue

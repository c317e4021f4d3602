// The Film Traits section.
#include "catalogue/Definition.h"

namespace vl::catalogue {
namespace {

// clang-format off
constexpr Option kFsPresetOptions[] = {
    {"FILM_SAT_PRESET_NEUTRAL", "Neutral"},
    {"FILM_SAT_PRESET_DEFAULT_POP", "Default Pop"},
};
// In each option the first string is the identifier that code and saved values rely on, and the
// second is the label shown in the menu. A label can be reworded freely, while a changed
// identifier also has to be changed in the Choice default that names it. The row using this list,
// fd_hue_positions, is hidden: it is still defined and added to the page, but marked secret, so a
// user sees no menu and the value stays at COLORCHECKER_RGBCMY unless code sets it. Dropping the
// row instead would remove the parameter for anything that fetches it by identifier.
constexpr Option kFdHuePositionsOptions[] = {
    {"COLORCHECKER_RGBCMY", "Color Checker Hues"},
    {"UNIFORM_RGBCMY", "Uniform Hues"},
};
// Menu order is array order, since define_str_choice_param appends the options one by one. The
// default, GRAIN_PRESET_35MM, is the second entry, so the menu opens on "35 mm" and not on its
// first line. The table holds no link between this preset and the sliders in customGrain: those
// start from their own defaults, such as 0.6 for gr_strength and 0.2 for gr_saturation, whichever
// preset is named here. Changing the default preset therefore leaves the slider defaults as they
// are, and they need their own edit if they are meant to match.
constexpr Option kGrPresetOptions[] = {
    {"GRAIN_PRESET_IMAX", "IMAX"},
    {"GRAIN_PRESET_35MM", "35 mm"},
    {"GRAIN_PRESET_S35", "Super 35"},
    {"GRAIN_PRESET_S16", "Super 16"},
};
// The default is again the second entry, GRAIN_MODE_COLOR, found by identifier, so swapping the
// two lines would change the menu but not the starting mode. The row sits in customGrain beside
// two separate strengths with different limits: gr_strength starts at 0.6 and runs from 0 to 2,
// while gr_blue_strength starts at 2 and runs from 0 to 3. A value valid for one can thus be out
// of range for the other, for example 2.5, which only the blue slider accepts.
constexpr Option kGrModeOptions[] = {
    {"GRAIN_MODE_MONO", "Monochrome"},
    {"GRAIN_MODE_COLOR", "Color"},
};
// The labels match those of the grain presets, but the lists are independent and their identifiers
// differ by prefix: GRAIN_PRESET_35MM belongs to gr_preset and HA_PRESET_35MM to ha_preset. A size
// added to one menu does not appear in the other, and an identifier from one is not a valid
// default for the other. Both start on "35 mm", which is set separately in each row, so changing
// one default leaves the other behind. Halation has no custom subgroup; its intensity, hue,
// saturation and blur width sit directly in ha_group, next to the preset.
constexpr Option kHaPresetOptions[] = {
    {"HA_PRESET_IMAX", "IMAX"},
    {"HA_PRESET_35MM", "35 mm"},
    {"HA_PRESET_S35", "Super 35"},
    {"HA_PRESET_S16", "Super 16"},
};
// Only the choice of filter is made here; its strength is a second menu, and the curve has its own
// rows in customDiffusion. That curve has seven control points, numbered 0 to 6. Their default X
// positions are 0, then 3.16, 10, 31.6, 100, 316 and 1000, each about 3.16 times the one before,
// so two steps make a factor of ten. Zero has no place in such a series and stands apart as the
// start. The X rows are hidden and the Y rows visible, with Y falling from -0.7 to -9 inside
// limits of -10 and 0.
constexpr Option kDfPresetOptions[] = {
    {"DF_PRESET_DEFAULT", "Default"},
    {"DF_PRESET_BPM", "Black Pro Mist"},
    {"DF_PRESET_FOG", "Fog"},
    {"DF_PRESET_HBM", "Hollywood Black Magic"},
};
// Entries run from weakest to strongest by label, and the menu keeps that order, so a new step
// belongs at its place in the scale and not at the end. The default names DF_STRENGTH_QUARTER,
// which shows as "1/4". This is a choice of identifiers, not a number: code reading df_strength
// gets the string and has to map it to an amount itself. The numeric df_base_strength in
// customDiffusion is a separate parameter, starting at 1 with limits of 0 and 10, and is not
// changed by anything in this table when another step is picked.
constexpr Option kDfStrengthOptions[] = {
    {"DF_STRENGTH_EIGHTH", "1/8"},
    {"DF_STRENGTH_QUARTER", "1/4"},
    {"DF_STRENGTH_HALF", "1/2"},
    {"DF_STRENGTH_FULL", "Full"},
    {"DF_STRENGTH_DOUBLE", "Double"},
};
// LE_PRESET_NONE is an ordinary option with its own identifier, so "no preset" is a stored string
// and not an empty value, and code comparing le_preset has to expect it. It does not mean that the
// lens sliders start at zero: le_blur_angle defaults to 1 degree, while le_vignette_intensity and
// le_chromatic_aberration default to 0. The group's own switch, le_enable, starts false. Turning
// it on with untouched controls therefore presents a blur amount of 1 beside a vignette and an
// aberration amount of 0.
constexpr Option kLePresetOptions[] = {
    {"LE_PRESET_NONE", "None"},
    {"LE_PRESET_B", "Preset B"},
    {"LE_PRESET_S", "Preset S"},
};
// A single choice, so one channel can be picked at a time, starting with red. The amount is a
// separate row, le_chromatic_aberration, which starts at 0 and stops at 0.5; the channel picked
// here has an amount to go with it only once that slider is raised. These identifiers carry no
// section prefix, unlike the LE_PRESET ones above. That causes no clash within the catalogue,
// because options are appended to their own parameter, so they need to be unique only inside this
// array, whereas parameter identifiers have to be unique across all sections.
constexpr Option kLeChromaticAberrationChannelOptions[] = {
    {"CHANNEL_R", "Red"},
    {"CHANNEL_G", "Green"},
    {"CHANNEL_B", "Blue"},
};
// Used by the last group of the section, which has the same frame as the others: a group row, a
// reset button, an enable switch, its controls, then copy and paste buttons. fm_preset starts on
// FM_PRESET_NONE and fm_enable starts false, while fm_blend starts at its maximum of 1. Picking a
// preset and switching the group on thus needs no further move of the blend slider to reach full
// intensity. As with the other menus, the default has to be spelled exactly like one of these
// identifiers, since nothing here checks it at compile time.
constexpr Option kFmPresetOptions[] = {
    {"FM_PRESET_NONE", "None"},
    {"FM_PRESET_BLACK_AND_WHITE", "Black and White"},
    {"FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC", "Orthochromatic Black and White"},
    {"FM_PRESET_TWO_STRIP", "Two Strip"},
};

// Columns are identifier, parent, label, kind, hint and an optional kHidden. A Double lists
// default, minimum, maximum and increment: fs_shadow_position {-4.5, -8, -2.5, 0.01} starts at
// -4.5 and moves between -8 and -2.5. With fs_highlight_position starting no lower than 2.5, the
// two points stay at least five stops apart. Parents come from the second column, not from
// position, so fs_blend belongs to fs_group although it follows the customFilmSat rows.
// film_traits_enable is top level, outside the filmTraits group, and starts false even though some
// effects inside, such as fs_enable, start true.
constexpr Definition kDefinitions[] = {
    {"film_traits_enable",          kTopLevel,       "Enable Film Traits",       Boolean{false}, "Enable or disable the Film Traits adjustments"},
    {"filmTraits",                  kTopLevel,       "Film Traits",              Group{kOpen}, "Film Traits"},
    {"fs_group",                    "filmTraits",    "Film Saturation",          Group{kClosed}, "Film Saturation"},
    {"fs_reset",                    "fs_group",      "Reset Film Saturation",    Button{}, "Reset the Film Saturation adjustments to default values"},
    {"fs_enable",                   "fs_group",      "Enable Film Saturation",   Boolean{true}, "Enable the Film Saturation effect"},
    {"fs_preset",                   "fs_group",      "Film Sat Preset",          Choice{"FILM_SAT_PRESET_DEFAULT_POP", kFsPresetOptions}, "Choose a Film Saturation preset."},
    {"fs_midtone_mid_sat_output",   "fs_group",      "Midtones",                 Double{1, 0, 2, 0.01}, "Midtones saturation primarily targeting mid saturation colors"},
    {"fs_shadow_max_sat_output",    "fs_group",      "Shadows",                  Double{1, 0, 1, 0.01}, "Shadows saturation"},
    {"fs_highlight_max_sat_output", "fs_group",      "Highlights",               Double{1, 0, 1, 0.01}, "Highlights saturation"},
    {"fs_saturation_cap",           "fs_group",      "Limiter",                  Double{1, 0, 1, 0.01}, "Limit maximum saturation at any luminance."},
    {"customFilmSat",               "fs_group",      "Custom",                   Group{kClosed}, "Custom Film Saturation"},
    {"fs_shadow_position",          "customFilmSat", "Shadow Position Stops",    Double{-4.5, -8, -2.5, 0.01}, "Set the position of the shadow control points, in stops below mid gray. Anything below this will be entirely controlled by the Shadow saturation slider."},
    {"fs_highlight_position",       "customFilmSat", "Highlight Position Stops", Double{3.5, 2.5, 8, 0.01}, "Set the position of the highlight control points, in stops above mid gray. Anything above this brightness will be fully controlled by the Highlight saturation slider."},
    {"fs_mid_sat_x",                "customFilmSat", "Mid Sat Position",         Double{1.5, 0.001, 3, 0.001}, "Mid Film Saturation position"},
    {"fs_blend",                    "fs_group",      "Blend",                    Double{1, 0, 1, 0.01}, "Adjust the intensity of the overall Film Saturation effect"},
    {"fs_copy",                     "fs_group",      "Copy Film Saturation",     Button{}, "Copy the current Film Saturation adjustments"},
    {"fs_paste",                    "fs_group",      "Paste Film Saturation",    Button{}, "Paste the copied Film Saturation adjustments"},

    {"fd_group",                 "filmTraits",        "Film Density",        Group{kClosed}, "Film Density"},
    {"fd_reset",                 "fd_group",          "Reset Film Density",  Button{}, "Reset the Film Density adjustments to default values"},
    {"fd_enable",                "fd_group",          "Enable Film Density", Boolean{false}, "Enable the Film Density effect"},
    {"fd_global_density",        "fd_group",          "Global Density",      Double{0, -1.5, 1.5, 0.001}, "Add or remove density to saturated parts of the image"},
    {"fd_red_density",           "fd_group",          "Red Density",         Double{0, -1.5, 1.5, 0.01}, "Add or remove density to saturated reds"},
    {"fd_yellow_density",        "fd_group",          "Yellow Density",      Double{0, -1.5, 1.5, 0.01}, "Add or remove density to saturated yellows"},
    {"fd_green_density",         "fd_group",          "Green Density",       Double{0, -1.5, 1.5, 0.01}, "Add or remove density to saturated greens"},
    {"fd_cyan_density",          "fd_group",          "Cyan Density",        Double{0, -1.5, 1.5, 0.01}, "Add or remove density to saturated cyans"},
    {"fd_blue_density",          "fd_group",          "Blue Density",        Double{0, -1.5, 1.5, 0.01}, "Add or remove density to saturated blues"},
    {"fd_magenta_density",       "fd_group",          "Magenta Density",     Double{0, -1.5, 1.5, 0.01}, "Add or remove density to saturated magentas"},
    {"customFilmDensity",        "fd_group",          "Custom Film Density", Group{kClosed}, "Customize the Film Density."},
    {"fd_global_smoothness",     "customFilmDensity", "Global Falloff",      Double{0, 0, 1, 0.001}, "Adjust how much saturation is required before density is added by the Global Density slider"},
    {"fd_red_smoothness",        "customFilmDensity", "Red Falloff",         Double{0.5, -1, 1, 0.01}, "Adjust how much red saturation is required before density is added"},
    {"fd_yellow_smoothness",     "customFilmDensity", "Yellow Falloff",      Double{0.3, -1, 1, 0.01}, "Adjust how much yellow saturation is required before density is added"},
    {"fd_green_smoothness",      "customFilmDensity", "Green Falloff",       Double{0, -1, 1, 0.01}, "Adjust how much green saturation is required before density is added"},
    {"fd_cyan_smoothness",       "customFilmDensity", "Cyan Falloff",        Double{0, -1, 1, 0.01}, "Adjust how much cyan saturation is required before density is added"},
    {"fd_blue_smoothness",       "customFilmDensity", "Blue Falloff",        Double{0, -1, 1, 0.01}, "Adjust how much blue saturation is required before density is added"},
    {"fd_magenta_smoothness",    "customFilmDensity", "Magenta Falloff",     Double{0, -1, 1, 0.01}, "Adjust how much magenta saturation is required before density is added"},
    {"fd_saturation_cap",        "customFilmDensity", "Saturation Limiter",  Double{1, 0, 1, 0.01}, "Limit the maximum saturation", kHidden},
    {"fd_saturation_boost",      "customFilmDensity", "Saturation Boost",    Double{1, 0, 2, 0.001}, "Indicate how much a density boost will be paired with a saturation boost."},
    {"fd_draw_density_chart",    "customFilmDensity", "Hue v Den Chart",     Boolean{false}, "Shows the amount of density added to each hue, as a curve", kHidden},
    {"fd_draw_smoothness_chart", "customFilmDensity", "Hue v Falloff Chart", Boolean{false}, "Shows the saturation falloff for each hue.", kHidden},
    {"fd_hue_positions",         "fd_group",          "Hue Positions",       Choice{"COLORCHECKER_RGBCMY", kFdHuePositionsOptions}, "Choose how hue positions are calculated.", kHidden},
    {"fd_blend",                 "fd_group",          "Blend",               Double{1, 0, 1, 0.001}, "Adjust the intensity of the overall Film Density effect"},
    {"fd_copy",                  "fd_group",          "Copy Film Density",   Button{}, "Copy the current Film Density adjustments"},
    {"fd_paste",                 "fd_group",          "Paste Film Density",  Button{}, "Paste the copied Film Density adjustments"},

    {"bb_group",               "filmTraits", "Bleach Bypass",        Group{kClosed}, "Bleach Bypass"},
    {"bb_reset",               "bb_group",   "Reset Bleach Bypass",  Button{}, "Reset the Bleach Bypass adjustments to default values"},
    {"bb_enable",              "bb_group",   "Enable Bleach Bypass", Boolean{true}, "Enable the Bleach Bypass effect"},
    {"bb_bleach_gamma",        "bb_group",   "Silver Contrast",      Double{1.1, 1, 2, 0.01}, "Adjust the contrast of the silver channel"},
    {"bb_bleach_bypass_blend", "bb_group",   "Bleach Bypass Blend",  Double{0.08, 0, 0.333, 0.01}, "Adjust the intensity of the overall Bleach Bypass effect"},
    {"bb_copy",                "bb_group",   "Copy Bleach Bypass",   Button{}, "Copy the current Bleach Bypass adjustments"},
    {"bb_paste",               "bb_group",   "Paste Bleach Bypass",  Button{}, "Paste the copied Bleach Bypass adjustments"},

    {"gr_group",         "filmTraits",  "Film Grain",          Group{kClosed}, "Film Grain"},
    {"gr_reset",         "gr_group",    "Reset Film Grain",    Button{}, "Reset the Film Grain adjustments to default values"},
    {"gr_enable",        "gr_group",    "Enable Film Grain",   Boolean{true}, "Enable the Film Grain effect"},
    {"gr_preset",        "gr_group",    "Grain Preset",        Choice{"GRAIN_PRESET_35MM", kGrPresetOptions}, "Choose a Film Grain Size Preset."},
    {"customGrain",      "gr_group",    "Custom Grain",        Group{kClosed}, "Customize the Film Grain."},
    {"gr_strength",      "customGrain", "Grain Strength",      Double{0.6, 0, 2, 1}, "Set the grain intensity."},
    {"gr_blur",          "customGrain", "Grain Softness",      Double{1, 0, 2, 0.0001}, "Adjust the softness of the film grain."},
    {"gr_saturation",    "customGrain", "Grain Saturation",    Double{0.2, 0, 1, 0.01}, "Adjust the saturation of the film grain."},
    {"gr_mode",          "customGrain", "Grain Mode",          Choice{"GRAIN_MODE_COLOR", kGrModeOptions}, "Choose between monochrome or color grain."},
    {"gr_blue_strength", "customGrain", "Blue Grain Strength", Double{2, 0, 3, 1}, "Set the grain intensity of blue layer."},
    {"gr_blend",         "gr_group",    "Blend",               Double{1, 0, 1, 0.01}, "Adjust the intensity of the overall Film Grain effect"},
    {"gr_copy",          "gr_group",    "Copy Film Grain",     Button{}, "Copy the current Film Grain adjustments"},
    {"gr_paste",         "gr_group",    "Paste Film Grain",    Button{}, "Paste the copied Film Grain adjustments"},

    {"ha_group",     "filmTraits", "Halation",        Group{kClosed}, "Halation"},
    {"ha_reset",     "ha_group",   "Reset Halation",  Button{}, "Reset the Halation adjustments to default values"},
    {"ha_enable",    "ha_group",   "Enable Halation", Boolean{true}, "Enable the Halation effect"},
    {"ha_preset",    "ha_group",   "Preset",          Choice{"HA_PRESET_35MM", kHaPresetOptions}, "Choose a halation preset."},
    {"ha_intensity", "ha_group",   "Intensity",       Double{1, 0, 2, 0.01}, "Adjust the brightness of the halation (0.5 approximates modern film)"},
    {"ha_hue",       "ha_group",   "Hue",             Double{0, -180, 180, 0.01}, "Adjust the hue of the halation color"},
    {"ha_sat",       "ha_group",   "Saturation",      Double{1, 0, 1, 0.01}, "Adjust the saturation of the halation color"},
    {"ha_blur_amt",  "ha_group",   "Blur Width",      Double{1, 0, 2, 1}, "Adjust the blur width of the halation effect"},
    {"ha_copy",      "ha_group",   "Copy Halation",   Button{}, "Copy the current Halation adjustments"},
    {"ha_paste",     "ha_group",   "Paste Halation",  Button{}, "Paste the copied Halation adjustments"},

    {"df_group",            "filmTraits",      "Diffusion",        Group{kClosed}, "Diffusion"},
    {"df_reset",            "df_group",        "Reset Diffusion",  Button{}, "Reset the Diffusion adjustments to default values"},
    {"df_enable",           "df_group",        "Enable Diffusion", Boolean{false}, "Enable the Diffusion effect"},
    {"df_preset",           "df_group",        "Diffusion Preset", Choice{"DF_PRESET_DEFAULT", kDfPresetOptions}, "Choose a Diffusion preset."},
    {"df_strength",         "df_group",        "Strength",         Choice{"DF_STRENGTH_QUARTER", kDfStrengthOptions}, "Filter strength preset"},
    {"df_overall_radius",   "df_group",        "Size",             Double{1, 0, 2, 0.0001}, "Overall size of the diffusion effect"},
    {"df_saturation_boost", "df_group",        "Saturation Boost", Boolean{true}, "If checked, makes the diffused regions more saturated."},
    {"customDiffusion",     "df_group",        "Custom Diffusion", Group{kClosed}, "Customize the Diffusion."},
    {"df_draw_falloff",     "customDiffusion", "Draw Falloff",     Boolean{false}, "Shows a graph of the diffusion blur falloff curve, y-axis is log scaled."},
    {"df_base_strength",    "customDiffusion", "Base Strength",    Double{1, 0, 10, 0.0001}, "Base strength of the diffusion effect (Filter Opacity)"},
    {"df_scale_k",          "customDiffusion", "Scale",            Double{1, 0.01, 10, 0.001}, "Width scaling of the control points"},
    {"df_x_pos_0",          "customDiffusion", "X Position 0",     Double{0, 0, 1000, 0.001}, "X position of the first control point for the custom diffusion curve", kHidden},
    {"df_y_pos_0",          "customDiffusion", "Y Position 0",     Double{-0.7, -10, 0, 0.001}, "Y position of the first control point for the custom diffusion curve"},
    {"df_x_pos_1",          "customDiffusion", "X Position 1",     Double{3.16, 0, 1000, 0.001}, "X position of the second control point for the custom diffusion curve", kHidden},
    {"df_y_pos_1",          "customDiffusion", "Y Position 1",     Double{-2, -10, 0, 0.001}, "Y position of the second control point for the custom diffusion curve"},
    {"df_x_pos_2",          "customDiffusion", "X Position 2",     Double{10, 0, 1000, 0.001}, "X position of the third control point for the custom diffusion curve", kHidden},
    {"df_y_pos_2",          "customDiffusion", "Y Position 2",     Double{-4, -10, 0, 0.001}, "Y position of the third control point for the custom diffusion curve"},
    {"df_x_pos_3",          "customDiffusion", "X Position 3",     Double{31.6, 0, 1000, 0.001}, "X position of the fourth control point for the custom diffusion curve", kHidden},
    {"df_y_pos_3",          "customDiffusion", "Y Position 3",     Double{-5, -10, 0, 0.001}, "Y position of the fourth control point for the custom diffusion curve"},
    {"df_x_pos_4",          "customDiffusion", "X Position 4",     Double{100, 0, 1000, 0.001}, "X position of the fifth control point for the custom diffusion curve", kHidden},
    {"df_y_pos_4",          "customDiffusion", "Y Position 4",     Double{-6, -10, 0, 0.001}, "Y position of the fifth control point for the custom diffusion curve"},
    {"df_x_pos_5",          "customDiffusion", "X Position 5",     Double{316, 0, 1000, 0.001}, "X position of the sixth control point for the custom diffusion curve", kHidden},
    {"df_y_pos_5",          "customDiffusion", "Y Position 5",     Double{-7, -10, 0, 0.001}, "Y position of the sixth control point for the custom diffusion curve"},
    {"df_x_pos_6",          "customDiffusion", "X Position 6",     Double{1000, 0, 1000, 0.001}, "X position of the seventh control point for the custom diffusion curve", kHidden},
    {"df_y_pos_6",          "customDiffusion", "Y Position 6",     Double{-9, -10, 0, 0.001}, "Y position of the seventh control point for the custom diffusion curve"},
    {"df_copy",             "df_group",        "Copy Diffusion",   Button{}, "Copy the current Diffusion adjustments"},
    {"df_paste",            "df_group",        "Paste Diffusion",  Button{}, "Paste the copied Diffusion adjustments"},

    {"le_group",                        "filmTraits",        "Lens Effects",         Group{kClosed}, "Lens Effects"},
    {"le_reset",                        "le_group",          "Reset Lens Effects",   Button{}, "Reset the Lens Effects adjustments to default values"},
    {"le_enable",                       "le_group",          "Enable Lens Effects",  Boolean{false}, "Enable the Lens Effects"},
    {"le_preset",                       "le_group",          "Preset",               Choice{"LE_PRESET_NONE", kLePresetOptions}, "Lens Effect Preset"},
    {"le_blur_angle",                   "le_group",          "Blur Amount",          Double{1, 0, 10, 0.01}, "Rotational angle of the lens blur in degrees"},
    {"le_vignette_intensity",           "le_group",          "Vignette Intensity",   Double{0, 0, 5, 0.001}, "Vignette intensity (stops)"},
    {"customLensEffects",               "le_group",          "Custom Lens Effects",  Group{kClosed}, "Customize Lens Effects."},
    {"le_protection_radius",            "customLensEffects", "Swirl Radius",         Double{0.25, 0, 1, 0.001}, "Indicate how much of the frame to leave unaffected by rotational blur"},
    {"le_ellipse_shape",                "customLensEffects", "Lens Shape",           Double{1, 0.4, 2, 0.001}, "Indicate the shape of the Lens Effect, controlling how elliptical the blur and vignette will be. 1.0 represents the same shape as the underlying aspect ratio. Larger will blur the top and bottom edges more, and lower will blur the left and right sides more."},
    {"le_blur_thickness",               "customLensEffects", "Blur Thickness",       Double{2, 1, 3, 0.001}, "Thickness of the lens blur"},
    {"le_vignette_radius",              "customLensEffects", "Vignette Radius",      Double{0.25, 0, 1, 0.001}, "Choose how much of the center should be unaffected by the vignette"},
    {"le_vignette_falloff",             "customLensEffects", "Vignette Falloff",     Double{0.75, 0.5, 1, 0.001}, "Increases the smoothness of the vignette"},
    {"le_chromatic_aberration",         "customLensEffects", "Chromatic Aberration", Double{0, 0, 0.5, 0.01}, "Amount of chromatic aberration"},
    {"le_chromatic_aberration_channel", "customLensEffects", "CA Channel",           Choice{"CHANNEL_R", kLeChromaticAberrationChannelOptions}, "Choose which channel will be affected by chromatic aberration"},
    {"le_copy",                         "le_group",          "Copy Lens Effects",    Button{}, "Copy the current Lens Effects adjustments"},
    {"le_paste",                        "le_group",          "Paste Lens Effects",   Button{}, "Paste the copied Lens Effects adjustments"},

    {"fm_group",  "filmTraits", "Film Mode",        Group{kClosed}, "Film Mode"},
    {"fm_reset",  "fm_group",   "Reset Film Mode",  Button{}, "Reset the Film Mode adjustments to default values"},
    {"fm_enable", "fm_group",   "Enable Film Mode", Boolean{false}, "Enable the Film Mode Effect"},
    {"fm_preset", "fm_group",   "Look Preset",      Choice{"FM_PRESET_NONE", kFmPresetOptions}, "Choose an overall preset."},
    {"fm_blend",  "fm_group",   "Blend",            Double{1, 0, 1, 0.01}, "Adjust the intensity of the overall Film Mode effect"},
    {"fm_copy",   "fm_group",   "Copy Film Mode",   Button{}, "Copy the current Film Mode adjustments"},
    {"fm_paste",  "fm_group",   "Paste Film Mode",  Button{}, "Paste the copied Film Mode adjustments"},
};
// clang-format on

}  // namespace

// The one way out of this file for the table, whose unnamed namespace lets every section call its
// own array kDefinitions without a clash. defineControls asks for this section fifth, after shot
// corrections and before output, and that call order, not anything in this file, sets its place on
// the page. The array is a namespace-scope constant and lives as long as the program, which
// matters because defineControls keeps views of the identifiers as map keys while it works through
// the later sections.
Definitions filmTraitsDefinitions() { return kDefinitions; }

}  // namespace vl::catalogue

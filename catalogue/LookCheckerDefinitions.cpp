// The Look Checker section.
#include "catalogue/Definition.h"

namespace vl::catalogue {
namespace {

// clang-format off
constexpr Option kIcChartSizeOptions[] = {
    {"CHART_SIZE_ROWS", "Rows"},
    {"CHART_SIZE_FULLSCREEN", "Fullscreen"},
};
// Labels do not always mirror identifiers: FALSE_COLOR_EXPOSURE is shown as "False Color", so
// match on the identifier when tracing a menu entry to code. FALSE_COLOR_NONE is the default,
// which means that switching on oc_enable alone leaves the type at "None" until another is picked.
constexpr Option kOcFalseColorTypeOptions[] = {
    {"FALSE_COLOR_NONE", "None"},
    {"FALSE_COLOR_SKIN_HUE_INDICATOR", "Skin Hue Indicator"},
    {"FALSE_COLOR_NEGATIVES_INDICATOR", "Draw Negatives Indicator"},
    {"FALSE_COLOR_EXPOSURE", "False Color"},
    {"FALSE_COLOR_SAT", "Saturation"},
    {"FALSE_COLOR_HIGHLIGHT_NEUTRALS", "Highlight Neutrals"},
};

// Three switches start in different states: charts_enable is true, while ic_enable and oc_enable
// are false. Inside the input charts, the colour chart and the exposure ramp are already ticked,
// so they are the ones selected when ic_enable is first turned on. An Integer lists default,
// minimum and maximum, with no increment: ic_num_exposure_steps {13, 1, 32} starts at 13 and
// cannot go below 1, so code dividing by the count never meets zero from the slider. ic_copy and
// ic_paste follow the custom rows yet name ic_group as parent, so they appear outside the
// subgroup.
constexpr Definition kDefinitions[] = {
    {"charts_enable",           kTopLevel,           "Enable Charts",       Boolean{true}, "Enable or disable the Input Charts overlays"},
    {"charts",                  kTopLevel,           "Look Checker",        Group{kOpen}, "Look Checker"},
    {"ic_group",                "charts",            "Input Charts",        Group{kClosed}, "Input Charts"},
    {"ic_reset",                "ic_group",          "Reset Input Charts",  Button{}, "Reset the Input Charts adjustments to default values"},
    {"ic_enable",               "ic_group",          "Enable Input Charts", Boolean{false}, "Enable or disable the Input Charts overlays"},
    {"ic_chart_size",           "ic_group",          "Chart Size",          Choice{"CHART_SIZE_ROWS", kIcChartSizeOptions}, "Select the size of the input chart overlay."},
    {"ic_draw_colorchecker",    "ic_group",          "Color Chart",         Boolean{true}, "Draw a 24 patch color chart"},
    {"ic_skin_chart",           "ic_group",          "Skin Chart",          Boolean{false}, "Draw a skin tone chart"},
    {"ic_mid_gray_patch",       "ic_group",          "Mid Gray",            Boolean{false}, "Draw a mid gray patch"},
    {"ic_exposure_ramp",        "ic_group",          "Exposure Ramp",       Boolean{true}, "Draw an exposure ramp"},
    {"ic_smoothness_chart",     "ic_group",          "Gradient Chart",      Boolean{false}, "Draw a smoothness chart"},
    {"ic_gray_ramp",            "ic_group",          "Gray Ramp",           Boolean{false}, "Draw a gray ramp"},
    {"ic_hald_image",           "ic_group",          "LUT Cube",            Boolean{false}, "Draw a hald image"},
    {"customInputCharts",       "ic_group",          "Custom Input Charts", Group{kClosed}, "Customize Input Charts"},
    {"ic_num_exposure_steps",   "customInputCharts", "Num Exposure Steps",  Integer{13, 1, 32}, "Set the number of exposure steps for the exposure ramp."},
    {"ic_smoothness_chart_hue", "customInputCharts", "Gradient Chart Hue",  Double{0, 0, 360, 0.01}, "Set the hue for the gradient chart."},
    {"ic_copy",                 "ic_group",          "Copy Input Chart",    Button{}, "Copy the current Input Chart arguments"},
    {"ic_paste",                "ic_group",          "Paste Input Chart",   Button{}, "Paste the copied Input Chart arguments"},

    {"oc_group",            "charts",   "Output Charts",        Group{kClosed}, "Output Charts"},
    {"oc_reset",            "oc_group", "Reset Output Charts",  Button{}, "Reset the Output Charts adjustments to default values"},
    {"oc_enable",           "oc_group", "Enable Output Charts", Boolean{false}, "Enable the Output Charts overlay."},
    {"oc_false_color_type", "oc_group", "False Color Type",     Choice{"FALSE_COLOR_NONE", kOcFalseColorTypeOptions}, "Select the type of false color overlay."},
    {"oc_hide_legends",     "oc_group", "Hide Legends",         Boolean{false}, "Hide the legends on the false color overlay."},
    {"oc_blend",            "oc_group", "Blend",                Double{1, 0, 1, 0.01}, "Adjust the blend strength of the false color overlay."},
    {"oc_copy",             "oc_group", "Copy Output Charts",   Button{}, "Copy the current Output Charts arguments"},
    {"oc_paste",            "oc_group", "Paste Output Charts",  Button{}, "Paste the copied Output Charts arguments"},
};
// clang-format on

}  // namespace

// Second in the order used by defineControls, right after the input section. The group identifiers
// "charts", "ic_group" and "oc_group" go into the map shared by all sections, so no other section
// may reuse them.
Definitions lookCheckerDefinitions() { return kDefinitions; }

}  // namespace vl::catalogue

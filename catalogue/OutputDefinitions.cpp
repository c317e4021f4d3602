// The bypass switches, the aspect ratio and the LUT buttons.
#include "catalogue/Definition.h"

namespace vl::catalogue {
namespace {

// clang-format off
constexpr Definition kDefinitions[] = {
    {"bypass",                  kTopLevel, "Bypass",                  Group{kOpen, kOnPage}, "Bypass"},
    {"bypass_reset",            "bypass",  "Bypass Reset",            Button{}, "Reset all Bypass options to Off"},
    {"all_bypass",              "bypass",  "Bypass All",              Boolean{false}, "Bypass all adjustments"},
    {"film_look_bypass",        "bypass",  "Bypass Film Look",        Boolean{false}, "Bypass all Film Look adjustments"},
    {"shot_corrections_bypass", "bypass",  "Bypass Shot Corrections", Boolean{false}, "Bypass all Shot Corrections adjustments"},
    {"film_traits_bypass",      "bypass",  "Bypass Film Traits",      Boolean{false}, "Bypass all Film Traits adjustments"},
    {"charts_bypass",           "bypass",  "Bypass Charts",           Boolean{false}, "Bypass all Charts", kHidden},
    {"spatial_bypass",          "bypass",  "Bypass Spatial Tools",    Boolean{false}, "Bypass all Spatial Tools adjustments, disabling anything that can't be baked into a LUT."},

    {"advanced",                      kTopLevel,  "OFX Aspect Ratio",          Group{kClosed, kOnPage}, "OFX Aspect Ratio"},
    {"adv_use_timeline_aspect_ratio", "advanced", "Use Timeline Aspect Ratio", Boolean{true}, "If checked, assumes that the frame fills the timeline resolution. Uncheck this if using spatial tools and your footage is pillerboxed or letterboxed."},
    {"adv_aspect_ratio_override",     "advanced", "Override Aspect Ratio",     Double{2.4, 0.4, 4, 0.0001}, "When your footage does not fill the timeline resolution (pillerboxed or letterboxed), use this to set the true aspect ratio of your footage."},
    {"lut_33_button",                 kTopLevel,  "Generate 33 Point LUT",     Button{}, "Generate a 33 Point LUT"},
    {"lut_65_button",                 kTopLevel,  "Generate 65 Point LUT",     Button{}, "Generate a 65 Point LUT"},
    {"lut_129_button",                kTopLevel,  "Generate 129 Point LUT",    Button{}, "Generate a 129 Point LUT"},
};
// clang-format on

}  // namespace

// Hands over the table above, in which a group stands before the rows that name it as parent:
// "bypass" precedes its seven children and "advanced" its two, an order to keep when adding rows.
// The array has static storage, so a reference to it holds until the program ends. The bypass
// switches start false, so nothing is skipped until the user asks for it. The override's numbers
// read as start, lowest, highest and step: 2.4 lies between 0.4 and 4 and moves by 0.0001. The
// timeline switch starts true, matching footage that fills the frame. Buttons carry no value.
Definitions outputDefinitions() { return kDefinitions; }

}  // namespace vl::catalogue

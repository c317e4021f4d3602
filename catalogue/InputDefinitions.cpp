// The encoding of the incoming image, and the One Click Look section.
#include "catalogue/Definition.h"

namespace vl::catalogue {
namespace {

// clang-format off
constexpr Option kCsPrimariesOptions[] = {
    {"PRIMARIES_AP0", "ACES AP0"},
    {"PRIMARIES_AP1", "ACES AP1"},
    {"PRIMARIES_AWG3", "Arri Wide Gamut 3"},
    {"PRIMARIES_AWG4", "Arri Wide Gamut 4"},
    {"PRIMARIES_DWG", "DaVinci Wide Gamut"},
    {"PRIMARIES_REC709", "Rec.709"},
    {"PRIMARIES_XYZ", "XYZ"},
};
// Separate from the primaries, so any pairing can be selected; the defaults, PRIMARIES_DWG and
// TF_DI, are set in two rows and have to be kept matched by hand.
constexpr Option kCsTransferFunctionOptions[] = {
    {"TF_LINEAR", "Linear"},
    {"TF_ACESCC", "ACEScc"},
    {"TF_ACESCCT", "ACEScct"},
    {"TF_LOGC3", "Arri LogC3"},
    {"TF_LOGC4", "Arri LogC4"},
    {"TF_DI", "DaVinci Intermediate"},
    {"TF_REC709_OETF", "Rec.709 OETF"},
};
// A compile-time list cannot hold pack names found on disk, so it carries just a placeholder. The
// placeholder has to stay, because the row's default names it.
constexpr Option kPrAvailablePresetsFolderOptions[] = {
    {"PR_PRESET_FOLDER_NONE", "No Pack Selected"},
};
// Same arrangement for looks: PR_PRESET_NONE gives the menu a valid starting value while no look
// is chosen.
constexpr Option kPrAvailablePresetsOptions[] = {
    {"PR_PRESET_NONE", "None Selected"},
};

// The two encoding rows have no parent and so stay visible when the groups are folded. pr_group
// nests inside oneClickLook, which is why it has to follow that row. The Group{} of oneClickLook
// names neither kOpen nor kClosed, leaving its state to Group's own defaults, while pr_group
// starts open.
constexpr Definition kDefinitions[] = {
    {"cs_primaries",                kTopLevel,      "Color Space Primaries", Choice{"PRIMARIES_DWG", kCsPrimariesOptions}, "Indicate the primaries of the current image encoding passed into this tool"},
    {"cs_transfer_function",        kTopLevel,      "Transfer Function",     Choice{"TF_DI", kCsTransferFunctionOptions}, "Indicate the transfer function of the current image encoding passed into this tool"},
    {"oneClickLook",                kTopLevel,      "One Click Look",        Group{}, "One Click Look"},
    {"pr_available_presets_folder", "oneClickLook", "Pack",                  Choice{"PR_PRESET_FOLDER_NONE", kPrAvailablePresetsFolderOptions}, "Choose a Look Pack folder (these are stored in your Documents/Vireloom Profiles folder)"},
    {"pr_available_presets",        "oneClickLook", "Look",                  Choice{"PR_PRESET_NONE", kPrAvailablePresetsOptions}, "Choose one of the available looks."},
    {"pr_previous_preset_button",   "oneClickLook", "Previous Look",         Button{}, "Load the previous Look."},
    {"pr_next_preset_button",       "oneClickLook", "Next Look",             Button{}, "Load the next Look."},

    {"pr_group",                  "oneClickLook", "Manage Looks",        Group{kOpen}, "Manage Looks"},
    {"pr_save_button",            "pr_group",     "Save Look",           Button{}, "Save Current Settings to given path."},
    {"pr_load_file_button",       "pr_group",     "Load Look from File", Button{}, "Load settings from given path."},
    {"pr_refresh_presets_button", "pr_group",     "Refresh Looks",       Button{}, "Refresh the Presets combo box without restarting Resolve."},
};
// clang-format on

}  // namespace

// defineControls asks for this section first, which puts the encoding menus at the top of the
// page.
Definitions inputDefinitions() { return kDefinitions; }

}  // namespace vl::catalogue

/*
 * Binds the diffusion controls to their parameter fields and holds the default values that belong
 * to each pair of filter and strength. Choosing a filter takes two steps:
 * setDiffusionFilterDefaults rebuilds the strength menu and moves the defaults, then
 * applyDiffusionFilter resets to them the controls that the user has not just changed. Because
 * that reset can also move the strength, the two steps may run a second time. The tables refer to
 * controls by name and to values by position, so columns and rows must stay in the same order.
 */
#include "tools/Options.h"
#include "tools/film_traits/FilmTraitsTools.h"

namespace vl {

using Params = df_params_t;

// clang-format off
const Tool<Params> kDiffusionTool{"diffusion", {
    {"df_preset", &Params::preset, str_to_diffusion_preset},
    {"df_strength", &Params::strength, str_to_diffusion_strength},
    {"df_scale_k", &Params::scale_k},
    {"df_x_pos_0", &Params::x_pos_0},
    {"df_y_pos_0", &Params::y_pos_0},
    {"df_x_pos_1", &Params::x_pos_1},
    {"df_y_pos_1", &Params::y_pos_1},
    {"df_x_pos_2", &Params::x_pos_2},
    {"df_y_pos_2", &Params::y_pos_2},
    {"df_x_pos_3", &Params::x_pos_3},
    {"df_y_pos_3", &Params::y_pos_3},
    {"df_x_pos_4", &Params::x_pos_4},
    {"df_y_pos_4", &Params::y_pos_4},
    {"df_x_pos_5", &Params::x_pos_5},
    {"df_y_pos_5", &Params::y_pos_5},
    {"df_x_pos_6", &Params::x_pos_6},
    {"df_y_pos_6", &Params::y_pos_6},
    {"df_draw_falloff", &Params::draw_falloff},
    {"df_base_strength", &Params::base_strength},
    {"df_saturation_boost", &Params::saturation_boost},
    {"df_overall_radius", &Params::overall_radius},
    {"df_enable", &Params::enable},
}};
// clang-format on

namespace {

// One entry of the strength menu. The identifier must be a name that str_to_diffusion_strength
// knows, since the chosen value is read back through it; the label is only for display.
struct StrengthOption {
    const char* identifier;
    const char* label;
};

/// The strengths in which a filter is made.
struct FilterRange {
    // In the order in which the menu shows them.
    std::vector<StrengthOption> options;
    // The identifier, not the label, of one of the options.
    const char* defaultOption;
};

// clang-format off
constexpr StrengthOption kEighth{"DF_STRENGTH_EIGHTH", "1/8"};
constexpr StrengthOption kQuarter{"DF_STRENGTH_QUARTER", "1/4"};
constexpr StrengthOption kHalf{"DF_STRENGTH_HALF", "1/2"};
constexpr StrengthOption kDouble{"DF_STRENGTH_DOUBLE", "2"};

// Each strength offered here has its own row in kFilters, and a new one needs a row too. A preset
// without an entry here is left alone by setDiffusionFilterDefaults.
const std::map<diffusion_preset_e, FilterRange> kFilterRanges{
    {DF_PRESET_DEFAULT, {{kEighth, kQuarter, kHalf}, kQuarter.identifier}},
    {DF_PRESET_BPM,     {{kEighth, kQuarter, kHalf}, kQuarter.identifier}},
    {DF_PRESET_FOG,     {{kQuarter, kDouble},        kQuarter.identifier}},
    {DF_PRESET_HBM,     {{kEighth, kQuarter},        kEighth.identifier}},
};

// Set for every filter, before its row (if it has one) below.
constexpr const char* kCommonColumns[] = {
    "df_base_strength",
    "df_x_pos_0", "df_x_pos_1", "df_x_pos_2", "df_x_pos_3", "df_x_pos_4", "df_x_pos_5", "df_x_pos_6"};
// Matched to kCommonColumns by position: the base strength, then seven x positions that start at 0
// and go on from 3.16 in steps of half a decade.
const std::vector<PresetValue> kCommonValues{1.0, 0, 3.16, 10, 31.6, 100, 316, 1000};

// Each row follows the column order above it. For DF_PRESET_DEFAULT the strength changes nothing
// but df_base_strength, while the other filters also change the y positions with it.
const PresetTable<std::pair<diffusion_preset_e, diffusion_strength_e>> kFilters{
    {"df_base_strength", "df_scale_k",
     "df_y_pos_0", "df_y_pos_1", "df_y_pos_2", "df_y_pos_3", "df_y_pos_4", "df_y_pos_5", "df_y_pos_6"},
    {
        {{DF_PRESET_DEFAULT, DF_STRENGTH_EIGHTH},  {0.12, 1.0,  -1.8,   -2.9,  -3.5,  -4.3,  -5.4,  -6.8,  -8.9}},
        {{DF_PRESET_DEFAULT, DF_STRENGTH_QUARTER}, {0.25, 1.0,  -1.8,   -2.9,  -3.5,  -4.3,  -5.4,  -6.8,  -8.9}},
        {{DF_PRESET_DEFAULT, DF_STRENGTH_HALF},    {0.5,  1.0,  -1.8,   -2.9,  -3.5,  -4.3,  -5.4,  -6.8,  -8.9}},
        {{DF_PRESET_DEFAULT, DF_STRENGTH_FULL},    {1.0,  1.0,  -1.8,   -2.9,  -3.5,  -4.3,  -5.4,  -6.8,  -8.9}},
        {{DF_PRESET_DEFAULT, DF_STRENGTH_DOUBLE},  {1.0,  1.0,  -1.8,   -2.9,  -3.5,  -4.3,  -5.4,  -6.8,  -8.9}},
        {{DF_PRESET_BPM,     DF_STRENGTH_EIGHTH},  {0.54, 1.0,  -0.74,  -3.4,  -3.7,  -4.72, -5.99, -7.01, -7.97}},
        {{DF_PRESET_BPM,     DF_STRENGTH_QUARTER}, {1.0,  1.0,  -0.74,  -3.41, -3.72, -4.74, -6.18, -7.37, -8.52}},
        {{DF_PRESET_BPM,     DF_STRENGTH_HALF},    {1.25, 1.0,  -1.26,  -3.41, -3.72, -4.86, -6.29, -7.57, -8.36}},
        {{DF_PRESET_FOG,     DF_STRENGTH_QUARTER}, {2.0,  1.0,  -0.855, -1.63, -2.67, -3.63, -4.92, -6.4,  -9.0}},
        {{DF_PRESET_FOG,     DF_STRENGTH_DOUBLE},  {2.66, 1.0,  -0.83,  -1.29, -2.04, -3.26, -4.67, -6.35, -8.75}},
        {{DF_PRESET_HBM,     DF_STRENGTH_EIGHTH},  {0.72, 0.63, -1.24,  -4.03, -4.3,  -5.42, -6.77, -7.73, -9.36}},
        {{DF_PRESET_HBM,     DF_STRENGTH_QUARTER}, {1.0,  0.63, -1.24,  -3.64, -4.08, -5.49, -6.77, -7.64, -9.05}},
    }};

// Applying a filter also resets three controls whose defaults it does not move.
constexpr const char* kResetByFilter[] = {
    "df_strength", "df_scale_k",
    "df_x_pos_0", "df_y_pos_0", "df_x_pos_1", "df_y_pos_1", "df_x_pos_2", "df_y_pos_2", "df_x_pos_3", "df_y_pos_3",
    "df_x_pos_4", "df_y_pos_4", "df_x_pos_5", "df_y_pos_5", "df_x_pos_6", "df_y_pos_6",
    "df_draw_falloff", "df_saturation_boost", "df_overall_radius", "df_base_strength"};
// clang-format on

}  // namespace

// Moves the menu and the defaults; bringing the values to them is left to applyDiffusionFilter.
void setDiffusionFilterDefaults(const ParamHandles& handles, diffusion_preset_e preset, diffusion_strength_e strength) {
    const auto range = kFilterRanges.find(preset);
    if (range == kFilterRanges.end()) return;
    auto& choice = handles.get<OFX::StrChoiceParam>("df_strength");
    // The old filter's options go first, or the new ones would be added behind them. The default
    // is set last, when the option it names is in the menu.
    choice.resetOptions();
    for (const StrengthOption& option : range->second.options) choice.appendOption(option.identifier, option.label);
    choice.setDefault(range->second.defaultOption);

    // Both tables set df_base_strength and the later call wins, so the order matters:
    // DF_PRESET_DEFAULT at a quarter gets 1.0 here and then 0.25 from its row.
    setDefaults(handles, kCommonColumns, kCommonValues);
    kFilters.setDefaults(handles, {preset, strength});
}

// A filter that is not made in the current strength resets the strength to its default, and so is applied again at
// that strength. Both times it leaves alone what the bracket had changed before: the host reports every value reset
// here as a change of the same bracket.
void applyDiffusionFilter(const ParamHandles& handles, diffusion_preset_e preset, diffusion_strength_e strength,
                          const ChangedParameters& changed) {
    // A copy, because the resets below are reported as changes too. Read through the reference,
    // they would make the second pass skip what the first had just reset.
    const ChangedParameters before = changed;
    setDiffusionFilterDefaults(handles, preset, strength);
    resetUnchanged(handles, kResetByFilter, before);
    const diffusion_strength_e reset =
        str_to_diffusion_strength(handles.get<OFX::StrChoiceParam>("df_strength").getValue());
    // Going to DF_PRESET_FOG at a half, the first pass finds no row for that pair and the strength
    // falls back to a quarter. The second pass then uses the quarter's row, with a base strength
    // of 2.0. If the strength did not move, the first pass already used the right row.
    if (reset == strength) return;
    setDiffusionFilterDefaults(handles, preset, reset);
    resetUnchanged(handles, kResetByFilter, before);
}

// A new filter has to be listed here as well as in kFilterRanges and kFilters.
diffusion_preset_e str_to_diffusion_preset(const std::string& identifier) {
    return findEnumerator<diffusion_preset_e>(
        identifier, {NAMED(DF_PRESET_DEFAULT), NAMED(DF_PRESET_BPM), NAMED(DF_PRESET_FOG), NAMED(DF_PRESET_HBM)});
}

// Knows every strength that has a row in kFilters, including DF_STRENGTH_FULL, which no menu in
// kFilterRanges offers.
diffusion_strength_e str_to_diffusion_strength(const std::string& identifier) {
    return findEnumerator<diffusion_strength_e>(
        identifier, {NAMED(DF_STRENGTH_EIGHTH), NAMED(DF_STRENGTH_QUARTER), NAMED(DF_STRENGTH_HALF),
                     NAMED(DF_STRENGTH_FULL), NAMED(DF_STRENGTH_DOUBLE)});
}

}  // namespace vl

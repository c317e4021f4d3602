// The host side of the Film Look tools.
#pragma once

#include "tools/Presets.h"
#include "tools/Tool.h"

namespace vl {

extern const Tool<cu_params_t> kCurvesTool;
extern const PresetTable<curves_preset_e> kCurvesPresets;
curves_preset_e str_to_curves_preset(const std::string& identifier);

extern const Tool<ht_params_t> kHighlightToneTool;

extern const Tool<dr_params_t> kDynamicRangeTool;

extern const Tool<cc_params_t> kColorCompressorTool;

extern const Tool<ga_params_t> kGlobalAdjustmentsTool;

}  // namespace vl

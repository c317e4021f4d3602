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
/// The blur of the dynamic-range masks, for a frame of that size: 0.15 × `radius` of the blur's unit, a quarter of the
/// width, so 0.0375 × `radius` × width pixels.
blur_params_t dr_params_to_blur_params(const dr_params_t& params, float activeAspectRatio, int width, int height);

extern const Tool<cc_params_t> kColorCompressorTool;

extern const Tool<ga_params_t> kGlobalAdjustmentsTool;

}  // namespace vl

// The host side of the Shot Correction tools.
#pragma once

#include "tools/Presets.h"
#include "tools/Tool.h"

namespace vl {

// `extern` matters: a `const` at namespace scope is otherwise private to its source file, so the
// definitions rely on seeing these declarations first.
extern const Tool<st_params_t> kSkinTool;
extern const PresetTable<skin_preset_e> kSkinPresets;
skin_preset_e str_to_skin_preset(const std::string& identifier);

extern const Tool<sk_params_t> kSkyTool;
extern const PresetTable<sky_preset_e> kSkyPresets;
sky_preset_e str_to_sky_preset(const std::string& identifier);

extern const Tool<fo_params_t> kFoliageTool;
extern const PresetTable<foliage_preset_e> kFoliagePresets;
foliage_preset_e str_to_foliage_preset(const std::string& identifier);

// Has no preset table or converter beside it, as its controls include no preset.
extern const Tool<gk_params_t> kGunkRemovalTool;

}  // namespace vl

// The host side of the Film Traits tools.
#pragma once

#include "tools/Presets.h"
#include "tools/Tool.h"

namespace vl {

extern const Tool<fs_params_t> kFilmSatTool;
extern const PresetTable<film_sat_preset_e> kFilmSatPresets;
film_sat_preset_e str_to_film_sat_preset(const std::string& identifier);

extern const Tool<fd_params_t> kFilmDensityTool;
fd_hue_positions_e str_to_hue_positions(const std::string& identifier);

extern const Tool<bb_params_t> kBleachBypassTool;

extern const Tool<gr_params_t> kGrainTool;
grain_preset_e str_to_grain_preset(const std::string& identifier);
grain_mode_e str_to_grain_mode(const std::string& identifier);

extern const Tool<ha_params_t> kHalationTool;
halation_preset_e str_to_halation_preset(const std::string& identifier);

// The blurs that widen the glow and soften the grain, for a frame of that size with that active aspect ratio.
blur_params_t ha_params_to_blur_params(const ha_params_t& params, float aspect, int width, int height);
blur_params_t gr_params_to_blur_params(const gr_params_t& params, float aspect, int width, int height);

extern const Tool<df_params_t> kDiffusionTool;
diffusion_preset_e str_to_diffusion_preset(const std::string& identifier);
diffusion_strength_e str_to_diffusion_strength(const std::string& identifier);
/// A diffusion filter is a preset at a strength. Its defaults include the strengths on offer and the default strength.
void setDiffusionFilterDefaults(const ParamHandles& handles, diffusion_preset_e preset, diffusion_strength_e strength);
void applyDiffusionFilter(const ParamHandles& handles, diffusion_preset_e preset, diffusion_strength_e strength,
                          const ChangedParameters& changed);

extern const Tool<le_params_t> kLensEffectsTool;
extern const PresetTable<lens_effect_preset_e> kLensEffectsPresets;
lens_effect_preset_e str_to_lens_effects_preset(const std::string& identifier);
channel_e str_to_channel(const std::string& identifier);
/// Only the channels that the panel offers: any other would reach the kernel, which would then reduce none.
channel_e str_to_aberration_channel(const std::string& identifier);

extern const Tool<fm_params_t> kFilmModeTool;
extern const PresetTable<film_mode_preset_e> kFilmModePresets;
film_mode_preset_e str_to_film_mode_preset(const std::string& identifier);

}  // namespace vl

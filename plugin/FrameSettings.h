// The parameters that belong to no tool: the encoding, the section and bypass switches and the aspect ratio.
#pragma once

#include "kernels/common/param_structs.h"
#include "tools/ParamTable.h"

namespace vl {

struct Switches {
    bool film_look_enable, shot_corrections_enable, film_traits_enable, charts_enable;
    bool all_bypass, film_look_bypass, shot_corrections_bypass, film_traits_bypass, charts_bypass, spatial_bypass;

    bool filmLookOn() const { return film_look_enable && !film_look_bypass && !all_bypass; }
    bool shotCorrectionOn() const { return shot_corrections_enable && !shot_corrections_bypass && !all_bypass; }
    bool filmTraitsOn() const { return film_traits_enable && !film_traits_bypass && !all_bypass; }
    /// "Bypass All" leaves the charts on, so that they can show the picture with and without the look.
    bool lookCheckerOn() const { return charts_enable && !charts_bypass; }
};

extern const ParamTable<color_space_t> kColorSpaceParams;
extern const ParamTable<Switches> kSwitchParams;
extern const ParamTable<adv_params_t> kAspectRatioParams;

primaries_e str_to_primaries(const std::string& identifier);
transfer_function_e str_to_transfer_function(const std::string& identifier);

}  // namespace vl

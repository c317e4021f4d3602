/*
 * Binds the frame-wide controls to struct fields: a table entry pairs an identifier with a member,
 * and the two encoding entries add a function that turns the chosen option into an enum value.
 * VLEffect fetches handles by these tables' keys and reads whole structs through them at a given
 * time.
 */
#include "plugin/FrameSettings.h"

#include "tools/Options.h"

namespace vl {

const ParamTable<color_space_t> kColorSpaceParams{
    {"cs_primaries", &color_space_t::primaries, str_to_primaries},
    {"cs_transfer_function", &color_space_t::transfer_function, str_to_transfer_function},
};

// isSwitch goes by these keys too, so a change to a control listed here makes setEnabledness run.
const ParamTable<Switches> kSwitchParams{
    {"film_look_enable", &Switches::film_look_enable},
    {"shot_corrections_enable", &Switches::shot_corrections_enable},
    {"film_traits_enable", &Switches::film_traits_enable},
    {"charts_enable", &Switches::charts_enable},
    {"all_bypass", &Switches::all_bypass},
    {"film_look_bypass", &Switches::film_look_bypass},
    {"shot_corrections_bypass", &Switches::shot_corrections_bypass},
    {"film_traits_bypass", &Switches::film_traits_bypass},
    {"charts_bypass", &Switches::charts_bypass},
    {"spatial_bypass", &Switches::spatial_bypass},
};

const ParamTable<adv_params_t> kAspectRatioParams{
    {"adv_use_timeline_aspect_ratio", &adv_params_t::use_timeline_aspect_ratio},
    {"adv_aspect_ratio_override", &adv_params_t::aspect_ratio_override},
};

// primaries_to_str names the same nine values; one added only here would make a LUT export throw.
primaries_e str_to_primaries(const std::string& identifier) {
    return findEnumerator<primaries_e>(
        identifier,
        {NAMED(PRIMARIES_AP0), NAMED(PRIMARIES_AP1), NAMED(PRIMARIES_AWG3), NAMED(PRIMARIES_AWG4), NAMED(PRIMARIES_DWG),
         NAMED(PRIMARIES_REC709), NAMED(PRIMARIES_REC2020), NAMED(PRIMARIES_XYZ), NAMED(PRIMARIES_XYZ_D65)});
}

// Has to stay in step with transfer_function_to_str in the same way.
transfer_function_e str_to_transfer_function(const std::string& identifier) {
    return findEnumerator<transfer_function_e>(
        identifier, {NAMED(TF_LINEAR), NAMED(TF_ACESCC), NAMED(TF_ACESCCT), NAMED(TF_LOGC3), NAMED(TF_LOGC4),
                     NAMED(TF_DI), NAMED(TF_REC709_OETF), NAMED(TF_ST2084)});
}

}  // namespace vl

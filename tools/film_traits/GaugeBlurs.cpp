// The blurs of halation and grain, whose widths follow the film gauge.
#include "tools/Blurs.h"
#include "tools/film_traits/FilmTraitsTools.h"
#include "tools/film_traits/film_gauge.h"

namespace vl {

blur_params_t ha_params_to_blur_params(const ha_params_t& params, float aspect, int width, int height) {
    const float radius = (0.07f * params.blur_amt) / film_gauge_mm(params.preset);
    return toolBlur(radius, CHANNEL_RGB, aspect, width, height, params.enable);
}

blur_params_t gr_params_to_blur_params(const gr_params_t& params, float aspect, int width, int height) {
    const float radius = (((0.001f * params.blur) * 0.45f) * 35.0f) / film_gauge_mm(params.preset);
    return toolBlur(radius, CHANNEL_RGB, aspect, width, height, params.enable);
}

}  // namespace vl

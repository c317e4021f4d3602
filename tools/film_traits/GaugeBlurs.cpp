// The blurs of halation and grain, whose widths follow the film gauge.
#include "engine/Sizes.h"
#include "tools/film_traits/FilmTraitsTools.h"
#include "tools/film_traits/film_gauge.h"

namespace vl {
namespace {

blur_params_t blurOfRadius(float radius, float aspect, int width, int height, bool enable) {
    return {.blur_method = TEST_BLUR_METHOD_AUTO_LOD,
            .channel = CHANNEL_RGB,
            .blur_radius = radius,
            .mipmap_level = blur_amount_to_mipmap_level(radius, width, height),
            .active_aspect_ratio = aspect,
            .image_width = width,
            .image_height = height,
            .enable = enable};
}

}  // namespace

blur_params_t ha_params_to_blur_params(const ha_params_t& params, float aspect, int width, int height) {
    const float radius = (0.07f * params.blur_amt) / film_gauge_mm(params.preset);
    return blurOfRadius(radius, aspect, width, height, params.enable);
}

blur_params_t gr_params_to_blur_params(const gr_params_t& params, float aspect, int width, int height) {
    const float radius = (((0.001f * params.blur) * 0.45f) * 35.0f) / film_gauge_mm(params.preset);
    return blurOfRadius(radius, aspect, width, height, params.enable);
}

}  // namespace vl

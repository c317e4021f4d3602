/*
 * Fills the blur settings for one frame; the mip level is derived from the radius and the frame
 * size, so settings made for one size do not fit another.
 */
#include "tools/Blurs.h"

#include "engine/Sizes.h"

namespace vl {

blur_params_t toolBlur(float radius, channel_e channel, float aspect, int width, int height, bool enable) {
    return {.blur_method = TEST_BLUR_METHOD_AUTO_LOD,
            .channel = channel,
            .blur_radius = radius,
            .mipmap_level = blur_amount_to_mipmap_level(radius, width, height),
            .active_aspect_ratio = aspect,
            .image_width = width,
            .image_height = height,
            .enable = enable};
}

}  // namespace vl

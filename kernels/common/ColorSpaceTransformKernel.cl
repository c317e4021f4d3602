#include "ColorSpaceTransform.h"

#if defined(__PIXEL_LANES__)
// One channel of eight pixels. Called, not inlined: once in the program, every curve costs its build only once.
__DEVICE__ __attribute__((noinline)) float8 convert_transfer_lanes(float8 v, transfer_function_e source,
                                                                  transfer_function_e dest) {
    return encode_transfer_function(decode_transfer_function(v, source), dest);
}

// The eight pixels of the thread, or the fewer that end the row, which go pixel by pixel. So does a change of primaries;
// a change of transfer function alone runs in lanes, with the same curves.
__DEVICE__ void color_space_transform_lanes(__BUFFER__ input, __BUFFER_WRITE__ output, int thread, int y, int width,
                                            int height, cst_params_t params) {
    const int x = __FIRST_OF_LANES__(thread, width);
    if (x >= width || y >= height) return;
    const color_space_t source = params.source, dest = params.dest;
    if (x + __PIXEL_LANES__ > width || (params.enable && source.primaries != dest.primaries)) {
        for (int i = x; i < min(x + __PIXEL_LANES__, width); ++i) {
            color_space_transform_pixel(input, output, i, y, width, height, params);
        }
        return;
    }
    pixel_lanes_t pixels = _buf2d_lanes(input, x, y, width);
    if (params.enable && source.transfer_function != dest.transfer_function) {
        pixels.r = convert_transfer_lanes(pixels.r, source.transfer_function, dest.transfer_function);
        pixels.g = convert_transfer_lanes(pixels.g, source.transfer_function, dest.transfer_function);
        pixels.b = convert_transfer_lanes(pixels.b, source.transfer_function, dest.transfer_function);
    }
    pixels.a = 1.0f;
    _buf2d_write_lanes(output, x, y, width, pixels);
}
#define color_space_transform_entry color_space_transform_lanes
#else
#define color_space_transform_entry color_space_transform_pixel
#endif

// The graph's first and last nodes: one program, so that it is built once for both.
__LANES_HINT__
__KERNEL__ void colorSpaceTransformInputKernel(__BUFFER__ p_Input, __BUFFER_WRITE__ p_Output,
                                               __ENTRY_ARGUMENTS__(cst_params_t)) {
    color_space_transform_entry(p_Input, p_Output, get_global_id(0), get_global_id(1), p_Width, p_Height, *params);
}

__LANES_HINT__
__KERNEL__ void colorSpaceTransformOutputKernel(__BUFFER__ p_Input, __BUFFER_WRITE__ p_Output,
                                                __ENTRY_ARGUMENTS__(cst_params_t)) {
    color_space_transform_entry(p_Input, p_Output, get_global_id(0), get_global_id(1), p_Width, p_Height, *params);
}

// The vocabulary in which per-pixel code is written once for both Metal and OpenCL.
//
// An entry kernel runs one thread per output pixel. Its arguments are its inputs (Metal slots 0 and 1), its output
// (slot 8) and then __ENTRY_ARGUMENTS__. A thread outside p_Width × p_Height returns without writing. A colour tool's
// entry is one line, __COLOR_TOOL_KERNEL__ or __COLOR_TOOL_KERNEL_WITH_SETUP__, and so is that of a tool of two inputs,
// __TWO_INPUT_TOOL_KERNEL__ or __TWO_INPUT_TOOL_KERNEL_WITH_SETUP__, at the end of this file. The blur's kernels give
// a run of __RUN_LENGTH__ pixels of a row to one thread.
#ifndef DCTL_WRAPPER_H
#define DCTL_WRAPPER_H

#include "param_structs.h"

#define __DEVICE__

// clang-format off
#if defined(KERNEL_METAL)

#define __KERNEL__ kernel
#define __PRIVATE__ thread
#define __CONSTANT__ constant
#define __CONSTANTREF__ constant
#define __BUFFER__ const device float*
#define __BUFFER_WRITE__ device float*
// The blur's images. A mip-mapped texture is read by level; see the OpenCL side.
#define __TEXTURE__ texture2d<float, access::read>
#define __TEXTURE_WRITE__ texture2d<float, access::write>
#define __TEXTURE_SAMPLE_LOD__(name) texture2d<float, access::sample> name
#define __TEXTURE_SAMPLE_LOD_PARAM__(name) name
#define __MIP_LEVEL__ int
#define _mip_level(tex, lod) (lod)
#define _mip_texel(tex, level, x, y, level_width) (tex).read(uint2(x, y), level)
// Where constants that the threads of a group share live: every thread has its own.
#define __FRAME_SPACE__ thread
// The pixels of a row that one thread of the blur takes: a GPU has threads enough for one each.
#define __RUN_LENGTH__ 1

#define __ENTRY_ARGUMENTS__(params_t) \
    constant int& p_Width [[buffer(11)]], constant int& p_Height [[buffer(12)]], \
    constant params_t& params [[buffer(13)]], constant color_space_t& color_space [[buffer(14)]], \
    constant float& p_CurrTime [[buffer(15)]], uint2 p_Position [[thread_position_in_grid]]
#define __INPUT_BUFFER__(name, slot) __BUFFER__ name [[buffer(slot)]]
#define __OUTPUT_BUFFER__(name) __BUFFER_WRITE__ name [[buffer(8)]]
#define __ENTRY_X__ ((int)p_Position.x)
#define __ENTRY_Y__ ((int)p_Position.y)
#define __ENTRY_PARAMS__ params
#define __ENTRY_COLOR_SPACE__ color_space
// Every thread works the frame's constants out for itself, which on a GPU costs no more than sharing them would.
#define __FRAME_CONSTANTS__(type, name, value) const type name = value

#define make_float4(x, y, z, w) float4(x, y, z, w)
#define make_float3(x, y, z) float3(x, y, z)
#define make_float2(x, y) float2(x, y)
#define make_int2(x, y) int2(x, y)

#define _clampf(x, lo, hi) clamp(x, lo, hi)
#define _mix(x, y, a) mix(x, y, a)
#define _as_uint(x) as_type<uint>(x)

#define __OVERLOADABLE__

#define _buf2d(buf, x, y, width) float4(((const device packed_float4*)(buf))[(y) * (width) + (x)])
#define _buf2d_write(buf, x, y, width, value) (((device packed_float4*)(buf))[(y) * (width) + (x)] = (value))
#define _tex2d(tex, x, y, width) (tex).read(uint2(x, y))
#define _tex2d_write(tex, x, y, width, value) (tex).write(value, uint2(x, y))

#elif defined(KERNEL_OPENCL)

#define __KERNEL__ __kernel
#define __PRIVATE__
#define __CONSTANT__ __constant
#define __CONSTANTREF__ __constant
#define __BUFFER__ __global const float*
#define __BUFFER_WRITE__ __global float*
// The blur's images are buffers of float4 pixels, row after row: a CPU device reads an image's texel through a call
// of its own, many times slower. OpenCL has no mip-mapped images, so each level is a buffer and an argument of its
// own; _mip_level picks one once, and _mip_texel reads from it.
#define __TEXTURE__ __global const float*
#define __TEXTURE_WRITE__ __global float*
#define __MIP_LEVELS__(type, name) \
    type name##0, type name##1, type name##2, type name##3, type name##4, type name##5, type name##6, type name##7, \
    type name##8, type name##9, type name##10, type name##11, type name##12, type name##13, type name##14, type name##15
#define __TEXTURE_SAMPLE_LOD__(name) __MIP_LEVELS__(__global const float*, name)
#define __TEXTURE_SAMPLE_LOD_PARAM__(name) __MIP_LEVELS__(, name)
#define __MIP_LEVEL__ __global const float*
#define _mip_level(tex, lod) _pick_mip_level(__TEXTURE_SAMPLE_LOD_PARAM__(tex), lod)
#define _mip_texel(tex, level, x, y, level_width) vload4((y) * (level_width) + (x), level)
#define __FRAME_SPACE__ __local
// The pixels of a row that one thread of the blur takes, so that a CPU device shares their reads and weights.
#define __RUN_LENGTH__ 4

// The parameters are never written, so that the compiler may read them once for all the pixels of a group.
#define __ENTRY_ARGUMENTS__(params_t) \
    int p_Width, int p_Height, __global const params_t* restrict params, \
    __global const color_space_t* restrict color_space, float p_CurrTime
#define __INPUT_BUFFER__(name, slot) __BUFFER__ name
#define __OUTPUT_BUFFER__(name) __BUFFER_WRITE__ name
#define __ENTRY_X__ ((int)get_global_id(0))
#define __ENTRY_Y__ ((int)get_global_id(1))
#define __ENTRY_PARAMS__ (*params)
#define __ENTRY_COLOR_SPACE__ (*color_space)
// A CPU device runs the threads of a group one after another, so one of them works the frame's constants out for
// all: it must come before any thread returns.
#define __FRAME_CONSTANTS__(type, name, value) \
    __local type name; \
    if (get_local_id(0) == 0 && get_local_id(1) == 0) name = value; \
    barrier(CLK_LOCAL_MEM_FENCE)

#define make_float4(x, y, z, w) ((float4)(x, y, z, w))
#define make_float3(x, y, z) ((float3)(x, y, z))
#define make_float2(x, y) ((float2)(x, y))
#define make_int2(x, y) ((int2)(x, y))

#define _clampf(x, lo, hi) fmin(fmax(x, lo), hi)
#define _mix(x, y, a) ((x) * (1.0f - (a)) + (y) * (a))
#define _as_uint(x) as_uint(x)

// Functions of one name for several types, as C++ has them.
#define __OVERLOADABLE__ __attribute__((overloadable))

#define _buf2d(buf, x, y, width) vload4((y) * (width) + (x), buf)
#define _buf2d_write(buf, x, y, width, value) vstore4(value, (y) * (width) + (x), buf)
#define _tex2d(tex, x, y, width) vload4((y) * (width) + (x), tex)
#define _tex2d_write(tex, x, y, width, value) vstore4(value, (y) * (width) + (x), tex)

__global const float* _pick_mip_level(__TEXTURE_SAMPLE_LOD__(level), int lod) {
#define LEVEL(n) case n: return level##n
    switch (lod) {
        default: return level0;
                  LEVEL(1); LEVEL(2);  LEVEL(3);  LEVEL(4);  LEVEL(5);  LEVEL(6);  LEVEL(7);
        LEVEL(8); LEVEL(9); LEVEL(10); LEVEL(11); LEVEL(12); LEVEL(13); LEVEL(14); LEVEL(15);
    }
#undef LEVEL
}

// A program compiled for a processor rather than a GPU. Such a device runs a group's threads one after another, each
// in vectors of four floats at best, and never across threads, so an entry kernel may instead give eight pixels to one
// thread, a vector of eight per channel, which the processor takes whole (AVX2), or in two halves.
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__)
#define __PIXEL_LANES__ 8

// Eight pixels side by side, in lanes 0 to 7.
typedef struct {
    float8 r, g, b, a;
} pixel_lanes_t;

static __DEVICE__ pixel_lanes_t _buf2d_lanes(__BUFFER__ buf, int x, int y, int width) {
    const int start = ((y) * (width) + (x)) * 4;
    const float16 low = vload16(0, buf + start), high = vload16(0, buf + start + 16);
    const pixel_lanes_t pixels = {(float8)(low.s048c, high.s048c), (float8)(low.s159d, high.s159d),
                                  (float8)(low.s26ae, high.s26ae), (float8)(low.s37bf, high.s37bf)};
    return pixels;
}

static __DEVICE__ void _buf2d_write_lanes(__BUFFER_WRITE__ buf, int x, int y, int width, pixel_lanes_t p) {
    const int start = ((y) * (width) + (x)) * 4;
    vstore16((float16)(p.r.s0, p.g.s0, p.b.s0, p.a.s0, p.r.s1, p.g.s1, p.b.s1, p.a.s1,
                       p.r.s2, p.g.s2, p.b.s2, p.a.s2, p.r.s3, p.g.s3, p.b.s3, p.a.s3), 0, buf + start);
    vstore16((float16)(p.r.s4, p.g.s4, p.b.s4, p.a.s4, p.r.s5, p.g.s5, p.b.s5, p.a.s5,
                       p.r.s6, p.g.s6, p.b.s6, p.a.s6, p.r.s7, p.g.s7, p.b.s7, p.a.s7), 0, buf + start + 16);
}

// Marks an entry kernel whose threads each take the eight pixels from __FIRST_OF_LANES__ on; the runner then makes a
// thread for every eight pixels of a row.
#define __LANES_HINT__ __attribute__((vec_type_hint(float8)))

// The first of the pixels that thread x of the row takes, or the width for a thread that takes none: a grid of a
// thread per pixel, as a runner makes for a kernel it knows nothing of, leaves the work to every eighth thread.
#define __FIRST_OF_LANES__(x, width) \
    ((int)get_global_size(0) < (width) ? (x) * __PIXEL_LANES__ : (x) % __PIXEL_LANES__ == 0 ? (x) : (width))
#endif

#else
#error "Define KERNEL_METAL or KERNEL_OPENCL."
#endif
// clang-format on

#if !defined(__PIXEL_LANES__)
#define __LANES_HINT__
#endif

// Without the care of hypot, which on a CPU device costs many times as much.
#define _hypotf(x, y) sqrt((x) * (x) + (y) * (y))

// Both languages overload these for vectors.
#define _fabs fabs
#define _fmod fmod
#define _sqrtf sqrt
#define _powf pow
#define _fminf fmin
#define _fmaxf fmax
#define _imaxi max
#define _imini min
#define _cosf cos
#define _sinf sin
#define _tan tan
#define _exp2f exp2
#define _log2f log2
#define _expf exp
#define _logf log
#define _exp10f exp10
#define _log10f log10
#define _atan2f atan2
#define _acosf acos
#define _asinf asin
#define _round round
#define _truncf trunc
#define _floorf floor
#define _ceilf ceil
#define _tanhf tanh
#define _sinhf sinh
#define _coshf cosh
#define _copysignf copysign

// clang-format off

// The entry kernel of a colour tool of one input: the transform applied where the tool is on, with rows counted from
// the bottom, and each pixel's alpha kept. transform(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params, color_space)
// gives the pixel's RGB.
#define __COLOR_TOOL_KERNEL__(name, transform, params_t) \
    __COLOR_TOOL_ENTRY__(name, params_t, , transform(__COLOR_TOOL_PIXEL__, __ENTRY_PARAMS__, __ENTRY_COLOR_SPACE__))

// The same for a tool that splits its transform into what is the same for every pixel of the frame, setup(params,
// color_space), of the type frame_t, and the rest, pixel_transform(p_Width, p_Height, p_X, p_Y, p_R, p_G, p_B, params,
// frame).
#define __COLOR_TOOL_KERNEL_WITH_SETUP__(name, setup, pixel_transform, params_t, frame_t) \
    __COLOR_TOOL_ENTRY__(name, params_t, \
                         __FRAME_CONSTANTS__(frame_t, frame, setup(__ENTRY_PARAMS__, __ENTRY_COLOR_SPACE__)), \
                         pixel_transform(__COLOR_TOOL_PIXEL__, __ENTRY_PARAMS__, frame))

// The same for a tool whose transform reads no position, and which on a processor works whole groups of eight pixels
// through lanes_transform(pixels, params, color_space), pixels being a pixel_lanes_t to change in place. The pixels
// that end a row, fewer than eight, go through transform one by one. With a setup, as __COLOR_TOOL_KERNEL_WITH_SETUP__,
// lanes_transform(pixels, params, frame) works the eight pixels.
#if defined(__PIXEL_LANES__)
#define __COLOR_TOOL_KERNEL_WITH_LANES__(name, transform, lanes_transform, params_t) \
    __COLOR_TOOL_LANES_ENTRY__(name, params_t, , \
                               lanes_transform(&pixels, __ENTRY_PARAMS__, __ENTRY_COLOR_SPACE__), \
                               transform(__COLOR_TOOL_PIXEL__, __ENTRY_PARAMS__, __ENTRY_COLOR_SPACE__))
#define __COLOR_TOOL_KERNEL_WITH_SETUP_AND_LANES__(name, setup, pixel_transform, lanes_transform, params_t, frame_t) \
    __COLOR_TOOL_LANES_ENTRY__(name, params_t, \
                               __FRAME_CONSTANTS__(frame_t, frame, setup(__ENTRY_PARAMS__, __ENTRY_COLOR_SPACE__)), \
                               lanes_transform(&pixels, __ENTRY_PARAMS__, frame), \
                               pixel_transform(__COLOR_TOOL_PIXEL__, __ENTRY_PARAMS__, frame))
#define __COLOR_TOOL_LANES_ENTRY__(name, params_t, before, lanes, rgb) \
    __LANES_HINT__ __KERNEL__ void name(__INPUT_BUFFER__(p_Input, 0), __OUTPUT_BUFFER__(p_Output), \
                                        __ENTRY_ARGUMENTS__(params_t)) { \
        before; \
        const int first = __FIRST_OF_LANES__(__ENTRY_X__, p_Width), y = __ENTRY_Y__; \
        if (first >= p_Width || y >= p_Height) return; \
        if (first + __PIXEL_LANES__ <= p_Width) { \
            pixel_lanes_t pixels = _buf2d_lanes(p_Input, first, y, p_Width); \
            if (__ENTRY_PARAMS__.enable) lanes; \
            _buf2d_write_lanes(p_Output, first, y, p_Width, pixels); \
            return; \
        } \
        for (int x = first; x < p_Width; ++x) { \
            float4 pixel = _buf2d(p_Input, x, y, p_Width); \
            if (__ENTRY_PARAMS__.enable) pixel.xyz = rgb; \
            _buf2d_write(p_Output, x, y, p_Width, pixel); \
        } \
    }
#else
#define __COLOR_TOOL_KERNEL_WITH_LANES__(name, transform, lanes_transform, params_t) \
    __COLOR_TOOL_KERNEL__(name, transform, params_t)
#define __COLOR_TOOL_KERNEL_WITH_SETUP_AND_LANES__(name, setup, pixel_transform, lanes_transform, params_t, frame_t) \
    __COLOR_TOOL_KERNEL_WITH_SETUP__(name, setup, pixel_transform, params_t, frame_t)
#endif

// The entry kernel of a tool of two inputs, whose second holds what the engine worked out for each pixel, such as a
// blur of the first: transform(p_Width, p_Height, p_X, p_Y, rgb, ..., params, color_space) gives the pixel's RGB from
// its RGB as a float3 and the macro's last arguments, expressions of `second`, the second input's pixel at that place.
// Rows count from the bottom, and each pixel's alpha is kept.
#define __TWO_INPUT_TOOL_KERNEL__(name, transform, params_t, ...) \
    __TWO_INPUT_TOOL_ENTRY__(name, params_t, , transform, __ENTRY_COLOR_SPACE__, __VA_ARGS__)

// The same for a tool that splits its transform into what is the same for every pixel of the frame, setup(params,
// color_space, p_Width, p_Height), of the type frame_t, and the rest, pixel_transform(p_Width, p_Height, p_X, p_Y,
// rgb, ..., params, frame).
#define __TWO_INPUT_TOOL_KERNEL_WITH_SETUP__(name, setup, pixel_transform, params_t, frame_t, ...) \
    __TWO_INPUT_TOOL_ENTRY__(name, params_t, \
                             __FRAME_CONSTANTS__(frame_t, frame, \
                                                 setup(__ENTRY_PARAMS__, __ENTRY_COLOR_SPACE__, p_Width, p_Height)), \
                             pixel_transform, frame, __VA_ARGS__)

#define __TWO_INPUT_TOOL_ENTRY__(name, params_t, before, transform, last, ...) \
    __KERNEL__ void name(__INPUT_BUFFER__(p_Input, 0), __INPUT_BUFFER__(p_Input2, 1), __OUTPUT_BUFFER__(p_Output), \
                         __ENTRY_ARGUMENTS__(params_t)) { \
        before; \
        const int x = __ENTRY_X__, y = __ENTRY_Y__; \
        if (x >= p_Width || y >= p_Height) return; \
        float4 pixel = _buf2d(p_Input, x, y, p_Width); \
        if (__ENTRY_PARAMS__.enable) { \
            const float4 second = _buf2d(p_Input2, x, y, p_Width); \
            pixel.xyz = transform(p_Width, p_Height, x, p_Height - 1 - y, pixel.xyz, __VA_ARGS__, __ENTRY_PARAMS__, \
                                  last); \
        } \
        _buf2d_write(p_Output, x, y, p_Width, pixel); \
    }

#define __COLOR_TOOL_PIXEL__ p_Width, p_Height, x, p_Height - 1 - y, pixel.x, pixel.y, pixel.z

#define __COLOR_TOOL_ENTRY__(name, params_t, before, rgb) \
    __KERNEL__ void name(__INPUT_BUFFER__(p_Input, 0), __OUTPUT_BUFFER__(p_Output), __ENTRY_ARGUMENTS__(params_t)) { \
        before; \
        const int x = __ENTRY_X__, y = __ENTRY_Y__; \
        if (x >= p_Width || y >= p_Height) return; \
        float4 pixel = _buf2d(p_Input, x, y, p_Width); \
        if (__ENTRY_PARAMS__.enable) pixel.xyz = rgb; \
        _buf2d_write(p_Output, x, y, p_Width, pixel); \
    }

// clang-format on

#endif

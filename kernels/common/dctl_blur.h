// What the two passes of the Gaussian blur share.
//
// The first pass blurs across, reading a mip level of its input bilinearly at the frame's pixel centres; the second
// blurs its result down at full resolution. A wide blur takes long strides over a coarse level, so that the number of
// taps stays small whatever the radius. A bilinear sample is linear from one of the level's rows to the next, and so
// is the blur across; so the first pass blurs across the level's own rows only, at every column of the frame, and the
// second pass weighs those rows as the first pass's rows in between would have weighed them. The first pass's image
// holds, for the blur that the frame's constants describe:
// - without taps (the blur off, or under a third of a pixel wide): the sample at every pixel;
// - when the level has the frame's rows (level 0, or a frame one row high): the blur across at every pixel, and the
//   sample in the bars;
// - otherwise: in rows 0 to n − 1, the blur across of the level's n rows, with the sample in the side bars and the
//   sampled alpha everywhere; and, when the picture has bars above and below, the level's rows sampled across, in rows
//   n to 2n − 1.
// A NaN or an infinity would spread over the blur's whole reach, so every value read from the input enters as 0.
#ifndef DCTL_BLUR_H
#define DCTL_BLUR_H

#include "dctl_color_ops.h"

// The taps on either side whose weights the frame's constants hold; a wider blur works the others out as it goes.
#define BLUR_WEIGHTS 64
// The rows that one row's weights of the second pass can cover.
#define BLUR_ROWS 80
// The taps on either side up to which a run of four pixels is blurred across at once, on levels 0 to 2.
#define BLUR_RUN_PAIRS 20
#define BLUR_RUN_TEXELS(pairs) (2 * (pairs) + 5)

typedef struct {
    image_bounds_rect_t picture;
    int stride;       // the distance between taps in the frame's pixels, 2^level
    int pairs;        // the taps on either side of the centre, 0 for none
    int level;        // the level that the first pass samples, no deeper than the chain goes
    int2 level_size;  // its width and height
    float2 scale;     // its size over the frame's
    bool coarse;      // whether the first pass blurs across the level's rows rather than the frame's
    int sampled_rows; // the first row of the level's rows sampled across, or -1 where no pixel needs them
    bool aligned;     // whether the level's columns are `stride` pixels wide, so that each tap's fraction is the same
    // With the level's rows only, the first pass's threads of every row of the frame share them out: every
    // `spread`-th run of the frame's pixels, counted row after row, takes one run of the image; 0 where each thread
    // takes its own.
    int spread;
    float falloff;
    float normal;                    // 1 over the sum of all the weights
    float weights[BLUR_WEIGHTS + 2]; // by tap, from the centre outward, and 0 after the last
    // For a run of four pixels, x to x + 3 for x a multiple of 4, blurred across a level whose columns are `stride`
    // pixels wide, stride 4 at most: every run falls alike on the texels, and the m-th texel from the run's first
    // weighs run_weights[4m + j] for pixel x + j: in RGB as its taps, in alpha as the centre's sample. Only where
    // threads take runs; elsewhere, as on a GPU whose every thread holds the frame's constants, a single element.
    float4 run_weights[__RUN_LENGTH__ == 4 ? 4 * BLUR_RUN_TEXELS(BLUR_RUN_PAIRS) : 1];
} blur_frame_t;

// The second pass's weights of the first pass's rows for one row of pixels, already divided by the sum of the weights.
typedef struct {
    int y;            // the row of pixels that they are for
    int first, count; // the rows that they weigh; count -1 when they would not fit
    float weights[BLUR_ROWS];
} blur_rows_t;

// Where a row of the frame falls among the level's rows: between `below` and `above`, `fraction` of the way.
typedef struct {
    int below, above;
    float fraction;
} blur_row_t;

__DEVICE__ int blur_lod(blur_params_t params) {
    return params.blur_method == TEST_BLUR_METHOD_FULL_QUALITY ? 0 : params.mipmap_level;
}

__DEVICE__ blur_frame_t blur_frame(blur_params_t params, int width, int height) {
    blur_frame_t frame;
    frame.picture = get_image_bounds(width, height, params.active_aspect_ratio);
    const int lod = blur_lod(params);
    const float radius = params.blur_radius * width / 4.0f;
    const int reach = params.enable ? (int)(3.0f * radius) : 0;
    frame.stride = 1 << lod;
    frame.pairs = reach > 0 ? (reach - 1) / frame.stride + 1 : 0;

    // The chain ends at a single pixel, and at level 15.
    int level = 0;
    int2 size = make_int2(width, height);
    while (level < _imini(lod, MAXMIPS - 1) && (size.x > 1 || size.y > 1)) {
        size = make_int2(_imaxi(size.x / 2, 1), _imaxi(size.y / 2, 1));
        ++level;
    }
    frame.level = level;
    frame.level_size = size;
    frame.scale = make_float2((float)size.x / (float)width, (float)size.y / (float)height);
    frame.coarse = frame.pairs > 0 && size.y < height;
    const bool bars_above = frame.picture.y_bounds.x > 0 || frame.picture.y_bounds.y < height - 1;
    frame.sampled_rows = frame.coarse && bars_above ? size.y : -1;
    frame.aligned = size.x * frame.stride == width;
    const int runs = (width + __RUN_LENGTH__ - 1) / __RUN_LENGTH__;
    const int image_rows = frame.sampled_rows >= 0 ? 2 * size.y : size.y;
    frame.spread = frame.coarse ? width * height / (__RUN_LENGTH__ * runs * image_rows) : 0;
    // Too few threads, as for a frame narrower than a run.
    if (frame.spread > 0 && (width * height - 1) / (__RUN_LENGTH__ * frame.spread) + 1 < runs * image_rows) {
        frame.spread = 0;
    }

    frame.falloff = -1.0f / (3.5f * radius * radius);
    float total = 1.0f;
    frame.weights[0] = 1.0f;
    for (int k = 1; k <= frame.pairs; ++k) {
        const float weight = _expf(frame.falloff * powf2((float)(k * frame.stride)));
        if (k <= BLUR_WEIGHTS) frame.weights[k] = weight;
        total += 2.0f * weight;
    }
    if (frame.pairs <= BLUR_WEIGHTS) frame.weights[frame.pairs + 1] = 0.0f;
    frame.normal = 1.0f / total;
    if (__RUN_LENGTH__ == 4 && frame.aligned && frame.stride <= 4 && frame.pairs <= BLUR_RUN_PAIRS) {
        // As for the run at column 0: pixel j's taps start at its first texel, `shift` texels after the run's first,
        // and each weighs (1 − its fraction) of its texel and its fraction of the next.
        const int reach = frame.pairs * frame.stride;
        const float first = _floorf((0.5f - reach) * frame.scale.x - 0.5f);
        for (int m = 0; m < 4 * BLUR_RUN_TEXELS(frame.pairs); ++m) frame.run_weights[m] = make_float4(0.0f, 0.0f, 0.0f, 0.0f);
        for (int j = 0; j < 4; ++j) {
            const float u = (j - reach + 0.5f) * frame.scale.x - 0.5f;
            const float start = _floorf(u), fraction = u - start;
            const int shift = (int)(start - first);
            for (int k = -frame.pairs; k <= frame.pairs; ++k) {
                const float weight = frame.weights[abs(k)] * frame.normal;
                const int m = shift + k + frame.pairs;
                frame.run_weights[4 * m + j].xyz += (1.0f - fraction) * weight;
                frame.run_weights[4 * (m + 1) + j].xyz += fraction * weight;
            }
            frame.run_weights[4 * (shift + frame.pairs) + j].w = 1.0f - fraction;
            frame.run_weights[4 * (shift + frame.pairs + 1) + j].w = fraction;
        }
    }
    return frame;
}

// The first pixel and the row of the run of the first pass's image that thread (x, y) takes; false for none.
__DEVICE__ bool blur_run_of(__FRAME_SPACE__ const blur_frame_t* frame, int width, int x, int y, __PRIVATE__ int2* run) {
    if (frame->spread == 0) {
        *run = make_int2(x, y);
        return x % __RUN_LENGTH__ == 0;
    }
    const int n = y * width + x, step = __RUN_LENGTH__ * frame->spread;
    if (n % step != 0) return false;
    const int runs = (width + __RUN_LENGTH__ - 1) / __RUN_LENGTH__, q = n / step;
    *run = make_int2(q % runs * __RUN_LENGTH__, q / runs);
    return true;
}

// The weight of the taps k strides from the centre, k ≥ 0.
__DEVICE__ float blur_weight(__FRAME_SPACE__ const blur_frame_t* frame, int k) {
    return k <= BLUR_WEIGHTS ? frame->weights[k] : _expf(frame->falloff * powf2((float)(k * frame->stride)));
}

// Mirrors a coordinate into the range (first, last) as often as it takes; the edge pixels are not repeated.
__DEVICE__ int reflect_into(int c, int2 range) {
    if (c >= range.x && c <= range.y) return c;
    const int span = range.y - range.x;
    if (span <= 0) return range.x;
    const int phase = mod_int(c - range.x, 2 * span);
    return range.x + (phase > span ? 2 * span - phase : phase);
}

__DEVICE__ float4 finite_or_zero(float4 value) { return select(make_float4(0.0f, 0.0f, 0.0f, 0.0f), value, isfinite(value)); }

__DEVICE__ float4 blur_mix(float4 a, float4 b, float fraction) { return a * (1.0f - fraction) + b * fraction; }

// floor(v) for v > -1, without the care for large and negative values that costs a CPU device several branches.
__DEVICE__ int floor_above_minus_one(float v) { return (int)(v + 1.0f) - 1; }

// Where the pixel centre of row y of the frame falls among the level's rows, clamped to the edge.
__DEVICE__ blur_row_t blur_row(__FRAME_SPACE__ const blur_frame_t* frame, int y) {
    const float v = (y + 0.5f) * frame->scale.y - 0.5f;
    const int below = floor_above_minus_one(v);
    const int last = frame->level_size.y - 1;
    const blur_row_t row = {_imini(_imaxi(below, 0), last), _imini(_imaxi(below + 1, 0), last), v - (float)below};
    return row;
}

// The level's row r, sampled bilinearly at the pixel centre of column x of the frame.
__DEVICE__ float4 blur_sample_across(__FRAME_SPACE__ const blur_frame_t* frame, __TEXTURE_SAMPLE_LOD__(p_Input),
                                     __MIP_LEVEL__ level, int x, int r) {
    const float u = (x + 0.5f) * frame->scale.x - 0.5f;
    const int i = floor_above_minus_one(u);
    const int last = frame->level_size.x - 1;
    const float4 a = finite_or_zero(_mip_texel(p_Input, level, _imini(_imaxi(i, 0), last), r, last + 1));
    const float4 b = finite_or_zero(_mip_texel(p_Input, level, _imini(_imaxi(i + 1, 0), last), r, last + 1));
    return blur_mix(a, b, u - (float)i);
}

// The level sampled bilinearly at the centre of pixel (x, y) of the frame.
__DEVICE__ float4 blur_sample(__FRAME_SPACE__ const blur_frame_t* frame, __TEXTURE_SAMPLE_LOD__(p_Input),
                              __MIP_LEVEL__ level, int x, int y) {
    const blur_row_t row = blur_row(frame, y);
    return blur_mix(blur_sample_across(frame, __TEXTURE_SAMPLE_LOD_PARAM__(p_Input), level, x, row.below),
                    blur_sample_across(frame, __TEXTURE_SAMPLE_LOD_PARAM__(p_Input), level, x, row.above),
                    row.fraction);
}

// The blur across of the level's row r at column x of the frame, which lies in the picture's columns.
__DEVICE__ float3 blur_across(__FRAME_SPACE__ const blur_frame_t* frame, __TEXTURE_SAMPLE_LOD__(p_Input),
                              __MIP_LEVEL__ level, int x, int r) {
    const int pairs = frame->pairs, reach = pairs * frame->stride, width = frame->level_size.x;
    const int2 columns = frame->picture.x_bounds;
    if (frame->aligned && pairs <= BLUR_WEIGHTS && x - reach >= columns.x && x + reach <= columns.y) {
        // Every tap falls the same fraction of the way between two texels, and the next tap's left texel is this
        // one's right: texel i + j weighs (1 − fraction) as tap j and `fraction` as tap j − 1. Four sums in turn
        // keep the additions from waiting on one another.
        const float u = (x - reach + 0.5f) * frame->scale.x - 0.5f;
        const int i = floor_above_minus_one(u);
        const float fraction = u - (float)i;
        const int texels = 2 * pairs + (fraction == 0.0f ? 1 : 2);
        if (i >= 0 && i + texels <= width && fraction == 0.0f) {
            // Each tap is a texel: the centre is texel i + pairs, and taps k strides away weigh the same.
            const int centre = i + pairs;
            float3 sum0 = finite_or_zero(_mip_texel(p_Input, level, centre, r, width)).xyz, sum1 = splat3(0.0f);
            float3 sum2 = splat3(0.0f), sum3 = splat3(0.0f);
#define BLUR_PAIR(k, before, after)                                                                \
    {                                                                                              \
        const float weight = frame->weights[k];                                                    \
        before += weight * finite_or_zero(_mip_texel(p_Input, level, centre - (k), r, width)).xyz; \
        after += weight * finite_or_zero(_mip_texel(p_Input, level, centre + (k), r, width)).xyz;  \
    }
            int k = 1;
            for (; k + 1 <= pairs; k += 2) {
                BLUR_PAIR(k, sum0, sum1);
                BLUR_PAIR(k + 1, sum2, sum3);
            }
            if (k <= pairs) BLUR_PAIR(k, sum0, sum1);
#undef BLUR_PAIR
            return ((sum0 + sum1) + (sum2 + sum3)) * frame->normal;
        }
        if (i >= 0 && i + texels <= width) {
            float3 sum0 = splat3(0.0f), sum1 = splat3(0.0f), sum2 = splat3(0.0f), sum3 = splat3(0.0f);
#define BLUR_TEXEL(j)                                                                                    \
    (((1.0f - fraction) * frame->weights[abs((j) - pairs)] + fraction * frame->weights[abs((j) - 1 - pairs)]) * \
     finite_or_zero(_mip_texel(p_Input, level, i + (j), r, width)).xyz)
            int j = 0;
            for (; j + 4 <= texels; j += 4) {
                sum0 += BLUR_TEXEL(j);
                sum1 += BLUR_TEXEL(j + 1);
                sum2 += BLUR_TEXEL(j + 2);
                sum3 += BLUR_TEXEL(j + 3);
            }
            for (; j < texels; ++j) sum0 += BLUR_TEXEL(j);
#undef BLUR_TEXEL
            return ((sum0 + sum1) + (sum2 + sum3)) * frame->normal;
        }
    }
    float3 sum = splat3(0.0f);
    for (int k = -pairs; k <= pairs; ++k) {
        const int column = reflect_into(x + k * frame->stride, columns);
        sum += blur_weight(frame, abs(k)) *
               blur_sample_across(frame, __TEXTURE_SAMPLE_LOD_PARAM__(p_Input), level, column, r).xyz;
    }
    return sum * frame->normal;
}

// The blur across of pixels x to x + 3 of the level's row r, all of them in the picture's columns with their reach,
// with the alpha of their samples, into `sums`; false where it does not apply. Each texel is read once.
__DEVICE__ bool blur_across_four(__FRAME_SPACE__ const blur_frame_t* frame, __TEXTURE_SAMPLE_LOD__(p_Input),
                                 __MIP_LEVEL__ level, int x, int r, __PRIVATE__ float4* sums) {
    const int pairs = frame->pairs, reach = pairs * frame->stride;
    if (__RUN_LENGTH__ != 4 || !frame->aligned || frame->stride > 4 || pairs > BLUR_RUN_PAIRS ||
        x - reach < frame->picture.x_bounds.x || x + 3 + reach > frame->picture.x_bounds.y) {
        return false;
    }
    const int first = floor_above_minus_one((x - reach + 0.5f) * frame->scale.x - 0.5f);
    const int texels = BLUR_RUN_TEXELS(pairs), width = frame->level_size.x;
    if (first < 0 || first + texels > width) return false;
    float4 sum0 = make_float4(0.0f, 0.0f, 0.0f, 0.0f), sum1 = sum0, sum2 = sum0, sum3 = sum0;
#define BLUR_RUN_TEXEL(texel)                      \
    {                                              \
        sum0 += frame->run_weights[4 * m] * texel;     \
        sum1 += frame->run_weights[4 * m + 1] * texel; \
        sum2 += frame->run_weights[4 * m + 2] * texel; \
        sum3 += frame->run_weights[4 * m + 3] * texel; \
    }
    for (int m = 0; m < texels; ++m) BLUR_RUN_TEXEL(_mip_texel(p_Input, level, first + m, r, width));
    // Only level 0 is the input itself, the others being made of its values as they entered. A NaN or an infinity
    // among the texels leaves a sum that is not finite, and then the texels are read again as they enter.
    const bool finite = all(isfinite(sum0)) && all(isfinite(sum1)) && all(isfinite(sum2)) && all(isfinite(sum3));
    if (frame->level == 0 && !finite) {
        sum0 = sum1 = sum2 = sum3 = make_float4(0.0f, 0.0f, 0.0f, 0.0f);
        for (int m = 0; m < texels; ++m) BLUR_RUN_TEXEL(finite_or_zero(_mip_texel(p_Input, level, first + m, r, width)));
    }
#undef BLUR_RUN_TEXEL
    sums[0] = sum0;
    sums[1] = sum1;
    sums[2] = sum2;
    sums[3] = sum3;
    return true;
}

// The second pass's weights for row y, which lies in the picture's rows.
__DEVICE__ blur_rows_t blur_rows(__FRAME_SPACE__ const blur_frame_t* frame, int y) {
    blur_rows_t rows;
    rows.y = y;
    const int reach = frame->pairs * frame->stride;
    const int2 bounds = frame->picture.y_bounds;
    // Reflected taps stay between the picture's edges and within the reach.
    rows.first = blur_row(frame, _imaxi(bounds.x, y - reach)).below;
    const int last = blur_row(frame, _imini(bounds.y, y + reach)).above;
    rows.count = last - rows.first + 1;
    if (frame->pairs > BLUR_WEIGHTS || rows.count > BLUR_ROWS || y < bounds.x || y > bounds.y) {
        rows.count = -1;
        return rows;
    }
    for (int j = 0; j < rows.count; ++j) rows.weights[j] = 0.0f;
    for (int k = -frame->pairs; k <= frame->pairs; ++k) {
        const blur_row_t row = blur_row(frame, reflect_into(y + k * frame->stride, bounds));
        const float weight = frame->weights[abs(k)] * frame->normal;
        rows.weights[row.below - rows.first] += weight * (1.0f - row.fraction);
        rows.weights[row.above - rows.first] += weight * row.fraction;
    }
    return rows;
}

#endif

// The passes of the OpenCL FFT engine. An element is a float4 of two complex numbers, which go through every step
// side by side.

#define TILE_SIDE 16
#define REDUCE_THREADS 256

// Framing

// The picture inside its bars, inclusive. It must agree with get_image_bounds, by which the tools frame their work.
typedef struct {
    int x_min, x_max, y_min, y_max;
} ImageBoundsRect;

ImageBoundsRect picture_bounds(int width, int height, float aspect) {
    const bool letterbox = (float)width / (float)height < aspect;
    const int top = letterbox ? (height - (int)(width / aspect)) / 2 : 0;
    const int side = letterbox ? 0 : (width - (int)(height * aspect)) / 2;
    const ImageBoundsRect bounds = {side, width - side - 1, top, height - top - 1};
    return bounds;
}

// A NaN or an infinity would spread over the whole field, so the transform takes it as 0.
float4 finite_or_zero(float4 value) { return select((float4)(0.0f), value, isfinite(value)); }

// The picture's pixel nearest to (x, y), with non-finite channels as 0. Not clamp(): in a frame a few pixels across,
// the bounds can cross.
float4 picture_pixel(__global const float4* image, int x, int y, int width, ImageBoundsRect picture) {
    return finite_or_zero(
        image[min(max(y, picture.y_min), picture.y_max) * width + min(max(x, picture.x_min), picture.x_max)]);
}

int mirror(int i, int n) { return i < 0 ? -i : i >= n ? 2 * (n - 1) - i : i; }

// The image's column (or row) behind element i of a side of the field: the image, `size` pixels across, lies in the
// middle of the field's `side` elements, mirrored outward, and its bars are replaced by the picture's edge from `first`
// to `last`. Not clamp(): in a frame a few pixels across, the bounds can cross.
int framed_index(int i, int side, int size, int first, int last) {
    return min(max(mirror(i - (side - size) / 2, size), first), last);
}

// Element (x, y) of the field: the image in its middle, mirrored outward, without its bars, and finite.
float4 padded_pixel(__global const float4* image, int x, int y, int width, int height, int padded_width,
                    int padded_height, float aspect) {
    const ImageBoundsRect picture = picture_bounds(width, height, aspect);
    const int row = framed_index(y, padded_height, height, picture.y_min, picture.y_max);
    return finite_or_zero(image[row * width + framed_index(x, padded_width, width, picture.x_min, picture.x_max)]);
}

__kernel void fftPack_single(__global const float4* input, __global float4* output, int input_width, int input_height,
                             int padded_width, int padded_height, float active_aspect_ratio) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= padded_width || y >= padded_height) return;
    output[y * padded_width + x] =
        padded_pixel(input, x, y, input_width, input_height, padded_width, padded_height, active_aspect_ratio);
}

__kernel void fftPackNormalize_single(__global const float4* input, __global float4* output, int input_width,
                                      int input_height, int padded_width, int padded_height,
                                      __global const float4* sum_buf, float active_aspect_ratio) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= padded_width || y >= padded_height) return;
    const float4 pixel =
        padded_pixel(input, x, y, input_width, input_height, padded_width, padded_height, active_aspect_ratio);
    output[y * padded_width + x] = select(pixel, pixel / *sum_buf, *sum_buf > 0.0f);
}

__kernel void fftUnpack_single(__global const float4* input, __global float4* output, int padded_width,
                               int padded_height, int output_width, int output_height, float active_aspect_ratio) {
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= output_width || y >= output_height) return;
    const ImageBoundsRect picture = picture_bounds(output_width, output_height, active_aspect_ratio);
    const bool inside = x >= picture.x_min && x <= picture.x_max && y >= picture.y_min && y <= picture.y_max;
    const int element =
        (y + (padded_height - output_height) / 2) * padded_width + x + (padded_width - output_width) / 2;
    output[y * output_width + x] = inside ? input[element] : (float4)(0.0f);
}

// Channel sums

// Adds up one value from each thread of the group, and stores the total.
void store_group_sum(float4 value, __local float4* sums, __global float4* total) {
    const int thread = get_local_id(0);
    sums[thread] = value;
    for (int remaining = REDUCE_THREADS / 2; remaining > 0; remaining /= 2) {
        barrier(CLK_LOCAL_MEM_FENCE);
        if (thread < remaining) sums[thread] += sums[thread + remaining];
    }
    if (thread == 0) *total = sums[0];
}

__kernel void fftReducePartial(__global const float4* input, __global float4* partial_sums, uint num_pixels,
                               float active_aspect_ratio, int src_width) {
    __local float4 sums[REDUCE_THREADS];
    const ImageBoundsRect picture = picture_bounds(src_width, num_pixels / src_width, active_aspect_ratio);
    // Pixel i is (i mod src_width, i div src_width), stepped along without a division.
    const uint step = REDUCE_THREADS * REDUCE_THREADS, width = src_width;
    const uint step_x = step % width, step_y = step / width;
    float4 sum = 0.0f;
    // The group's threads take one pixel each, then the next step, together: a processor that runs them one after
    // another then reads one run of memory after the other, not a pixel from every run at once.
    for (uint start = get_group_id(0) * REDUCE_THREADS, i = get_global_id(0), x = i % width, y = i / width;
         start < num_pixels; start += step, i += step) {
        if (i < num_pixels) sum += picture_pixel(input, x, y, src_width, picture);
        x += step_x;
        y += step_y;
        if (x >= width) {
            x -= width;
            ++y;
        }
        barrier(CLK_LOCAL_MEM_FENCE);
    }
    store_group_sum(sum, sums, partial_sums + get_group_id(0));
}

__kernel void fftReduceFinal(__global const float4* partial_sums, __global float4* sum_out) {
    __local float4 sums[REDUCE_THREADS];
    store_group_sum(partial_sums[get_local_id(0)], sums, sum_out);
}

// Transpose

// The tile's extra column keeps its rows and its columns in different memory banks.
__kernel void transpose_single_buffer(__global const float4* input, __global float4* output, int width, int height) {
    __local float4 tile[TILE_SIDE][TILE_SIDE + 1];
    const int i = get_local_id(0), j = get_local_id(1);
    const int left = get_group_id(0) * TILE_SIDE, bottom = get_group_id(1) * TILE_SIDE;
    if (left + i < width && bottom + j < height) tile[j][i] = input[(bottom + j) * width + left + i];
    barrier(CLK_LOCAL_MEM_FENCE);
    if (left + j < width && bottom + i < height) output[(left + j) * height + bottom + i] = tile[i][j];
}

// Row transform: decimation in time, in place, on a digit-reversed row. The radix-3 stages come first; the radix-2
// stages after them run up to three at a time, as butterflies of radix 4 and 8. `sign` is that of the exponent: -1
// forward, +1 inverse. The butterflies are defined for an element (float4) and for the elements of two rows side by
// side (float8).

// clang-format off
#define DEFINE_BUTTERFLIES(T, S, SWAPPED, SIGNS)                                                                       \
    /* Multiplies by sign · i. */                                                                                      \
    T quarter_turn##S(T z, float sign) { return z.SWAPPED * (T)SIGNS; }                                                \
    /* Multiplies by cos + sign · i · sin. */                                                                          \
    T turn##S(T z, float2 root, float sign) { return z * root.x + quarter_turn##S(z, sign) * root.y; }                 \
    void dft2##S(T* a, T* b) {                                                                                         \
        const T difference = *a - *b;                                                                                  \
        *a += *b;                                                                                                      \
        *b = difference;                                                                                               \
    }                                                                                                                  \
    void dft3##S(T* v, float sign) {                                                                                   \
        const T middle = v[0] - 0.5f * (v[1] + v[2]);                                                                  \
        const T side = 0.8660254037844387f * quarter_turn##S(v[1] - v[2], sign);                                       \
        v[0] += v[1] + v[2];                                                                                           \
        v[1] = middle + side;                                                                                          \
        v[2] = middle - side;                                                                                          \
    }                                                                                                                  \
    /* This and dft8 take their inputs in bit-reversed order. */                                                       \
    void dft4##S(T* v, float sign) {                                                                                   \
        dft2##S(v, v + 1);                                                                                             \
        dft2##S(v + 2, v + 3);                                                                                         \
        v[3] = quarter_turn##S(v[3], sign);                                                                            \
        dft2##S(v, v + 2);                                                                                             \
        dft2##S(v + 1, v + 3);                                                                                         \
    }                                                                                                                  \
    void dft8##S(T* v, float sign) {                                                                                   \
        dft4##S(v, sign);                                                                                              \
        dft4##S(v + 4, sign);                                                                                          \
        v[5] = 0.7071067811865476f * (quarter_turn##S(v[5], sign) + v[5]);                                             \
        v[6] = quarter_turn##S(v[6], sign);                                                                            \
        v[7] = 0.7071067811865476f * (quarter_turn##S(v[7], sign) - v[7]);                                             \
        for (int i = 0; i < 4; ++i) dft2##S(v + i, v + 4 + i);                                                         \
    }
DEFINE_BUTTERFLIES(float4, , yxwz, (-sign, sign, -sign, sign))
DEFINE_BUTTERFLIES(float8, _pair, s10325476, (-sign, sign, -sign, sign, -sign, sign, -sign, sign))
// clang-format on

// The next radix on the way from transforms of length `span` to one of length `goal`.
int next_radix(int span, int goal) {
    const int rest = goal / span;
    return rest % 3 == 0 ? 3 : min(rest, 8);
}

// A stage merges the transforms of length `span` among `count` elements, `radix` at a time. Input m of a butterfly is
// first turned by its place in the order that the digit reversal left. The butterfly at `at` with twiddles of index
// `angle` is the same in every kind of stage.
// clang-format off
#define LOAD(S, m, place) turn##S(at[(m) * span], roots[(place) * angle], sign)
#define STORE(n) for (int m = 0; m < (n); ++m) at[m * span] = v[m]
#define BUTTERFLY(T, S)                                                                                                \
    if (radix == 8) {                                                                                                  \
        T v[] = {*at,           LOAD(S, 1, 4), LOAD(S, 2, 2), LOAD(S, 3, 6),                                           \
                 LOAD(S, 4, 1), LOAD(S, 5, 5), LOAD(S, 6, 3), LOAD(S, 7, 7)};                                          \
        dft8##S(v, sign);                                                                                              \
        STORE(8);                                                                                                      \
    } else if (radix == 4) {                                                                                           \
        T v[] = {*at, LOAD(S, 1, 2), LOAD(S, 2, 1), LOAD(S, 3, 3)};                                                    \
        dft4##S(v, sign);                                                                                              \
        STORE(4);                                                                                                      \
    } else if (radix == 3) {                                                                                           \
        T v[] = {*at, LOAD(S, 1, 1), LOAD(S, 2, 2)};                                                                   \
        dft3##S(v, sign);                                                                                              \
        STORE(3);                                                                                                      \
    } else {                                                                                                           \
        T v[] = {*at, LOAD(S, 1, 1)};                                                                                  \
        dft2##S(v, v + 1);                                                                                             \
        STORE(2);                                                                                                      \
    }
// The threads of a group share the butterflies of a stage. OpenCL 1.2 has no pointer to both local and global memory,
// so this stage is defined once for each.
#define DEFINE_STAGE(name, space)                                                                                      \
    void name(space float4* data, int count, int span, int radix, __global const float2* roots, int n, float sign) {   \
        for (int b = get_local_id(0); b * radix < count; b += get_local_size(0)) {                                     \
            const int k = b % span;                                                                                    \
            const int angle = k * (n / (span * radix));                                                                \
            space float4* at = data + (b - k) * radix + k;                                                             \
            BUTTERFLY(float4, )                                                                                        \
        }                                                                                                              \
    }
DEFINE_STAGE(local_stage, __local)
DEFINE_STAGE(global_stage, __global)
// clang-format on

// One work-item does all the butterflies of a stage of a row of pairs, block by block, so that it needs no division.
// Within a block, butterfly k turns its inputs by the k-th twiddles. Each radix has its own loops, with no branch in
// them.
// clang-format off
#define PAIR_LOOPS(R)                                                                                                  \
    {                                                                                                                  \
        const int radix = R;                                                                                           \
        for (int start = 0; start < n; start += span * radix) {                                                        \
            for (int k = 0, angle = 0; k < span; ++k, angle += stride) {                                               \
                __global float8* at = data + start + k;                                                                \
                BUTTERFLY(float8, _pair)                                                                               \
            }                                                                                                          \
        }                                                                                                              \
    }
// clang-format on
void pair_stage(__global float8* data, int n, int span, int radix, __global const float2* roots, float sign) {
    const int stride = n / (span * radix);
    if (radix == 8) {
        PAIR_LOOPS(8)
    } else if (radix == 4) {
        PAIR_LOOPS(4)
    } else if (radix == 3) {
        PAIR_LOOPS(3)
    } else {
        PAIR_LOOPS(2)
    }
}

// The product of the leading radices that fit into `capacity` elements. With a factor 3 it does not divide the
// capacity, and a block of any other length would cut through butterflies.
int block_length(int n, int capacity) {
    while (n > capacity) n /= n % 2 == 0 ? 2 : 3;
    return n;
}

// One group per row. `order` is the digit reversal, and roots[k] is (cos, sin) of 2πk / width. `block` holds
// `capacity` elements: as many as the device's local memory takes, so that on a CPU a whole row fits and no stage
// goes through global memory.
__kernel void fft_horizontal_single(__global const float4* input, __global float4* output, int width, int height,
                                    int inverse, __global const int* order, __global const float2* roots,
                                    __local float4* block, int capacity) {
    const int thread = get_local_id(0), threads = get_local_size(0);
    const float sign = inverse ? 1.0f : -1.0f;
    const float scale = inverse ? 1.0f / width : 1.0f;
    const int length = block_length(width, capacity);
    input += get_group_id(1) * width;
    output += get_group_id(1) * width;

    for (int start = 0; start < width; start += length) {
        for (int i = thread; i < length; i += threads) block[i] = scale * input[order[start + i]];
        barrier(CLK_LOCAL_MEM_FENCE);
        for (int span = 1; span < length; span *= next_radix(span, length)) {
            local_stage(block, length, span, next_radix(span, length), roots, width, sign);
            barrier(CLK_LOCAL_MEM_FENCE);
        }
        for (int i = thread; i < length; i += threads) output[start + i] = block[i];
        barrier(CLK_LOCAL_MEM_FENCE | CLK_GLOBAL_MEM_FENCE);
    }
    for (int span = length; span < width; span *= next_radix(span, width)) {
        global_stage(output, width, span, next_radix(span, width), roots, width, sign);
        barrier(CLK_GLOBAL_MEM_FENCE);
    }
}

// Strips, for a processor, where a group's threads run one after another: a work-item transforms a strip of up to
// STRIP_ROWS rows, two rows at a time side by side, in its own rows of `scratch`, and writes the strip transposed, a
// whole cache line per column. Two such passes transform both dimensions. `framing` folds the packing of an image into
// the forward transform's first pass, and its unpacking into the inverse transform's second pass.
#define STRIP_ROWS 8
#define PLAIN 0
#define FRAME_INPUT 1
#define FRAME_NORMALIZED_INPUT 2
#define FRAME_OUTPUT 3

// The columns of a strip lie far apart, and no pass reads them again soon: where the compiler can, they are written
// past the caches, which would otherwise read each line in before it is written.
#if defined(__has_builtin)
#if __has_builtin(__builtin_nontemporal_store)
#define STREAM(value, address) __builtin_nontemporal_store(value, address)
#endif
#endif
#ifndef STREAM
#define STREAM(value, address) (*(address) = (value))
#endif

// Rows a and b of the input side by side, scaled, and the same for the field that an image fills by framing, as
// fftPack_single and fftPackNormalize_single make it. Element i of `pair` is element INDEX(i) of the rows: either in
// order, into local memory, from where the first stage takes them in digit-reversed order; or, where a row is too long
// for local memory, in digit-reversed order straight away. The rows are far larger than the caches, and only read in
// order do the caches and the prefetcher keep up. OpenCL 1.2 has no pointer to both local and global memory, so these
// are defined once for each.
// clang-format off
#define IN_ORDER(i) (i)
#define DIGIT_REVERSED(i) order[i]
#define DEFINE_GATHERS(S, space, INDEX)                                                                                \
    void gather_pair##S(space float8* pair, __global const float4* input, int a, int b, int width,                     \
                        __global const int* order, float scale) {                                                      \
        __global const float4 *first = input + a * width, *second = input + b * width;                                 \
        for (int i = 0; i < width; ++i) pair[i] = scale * (float8)(first[INDEX(i)], second[INDEX(i)]);                 \
    }                                                                                                                  \
    void gather_framed_pair##S(space float8* pair, __global const float4* image, int a, int b, int width, int height,  \
                               __global const int* order, bool normalized, int image_width, int image_height,          \
                               ImageBoundsRect picture, __global const float4* sums) {                                 \
        __global const float4* first =                                                                                 \
            image + framed_index(a, height, image_height, picture.y_min, picture.y_max) * image_width;                 \
        __global const float4* second =                                                                                \
            image + framed_index(b, height, image_height, picture.y_min, picture.y_max) * image_width;                 \
        const float4 sum = *sums;                                                                                      \
        /* The loops differ only in the division, which is slow. */                                                    \
        if (normalized) {                                                                                              \
            for (int i = 0; i < width; ++i) {                                                                          \
                const int x = framed_index(INDEX(i), width, image_width, picture.x_min, picture.x_max);                \
                const float4 u = finite_or_zero(first[x]), v = finite_or_zero(second[x]);                              \
                pair[i] = (float8)(select(u, u / sum, sum > 0.0f), select(v, v / sum, sum > 0.0f));                    \
            }                                                                                                          \
        } else {                                                                                                       \
            for (int i = 0; i < width; ++i) {                                                                          \
                const int x = framed_index(INDEX(i), width, image_width, picture.x_min, picture.x_max);                \
                pair[i] = (float8)(finite_or_zero(first[x]), finite_or_zero(second[x]));                               \
            }                                                                                                          \
        }                                                                                                              \
    }
DEFINE_GATHERS(_in_order, __local, IN_ORDER)
DEFINE_GATHERS(_reversed, __global, DIGIT_REVERSED)

// The first stage, from a row in order into its pair: as pair_stage's first stage, whose twiddles are all 1.
#define FIRST_LOOPS(R, BUTTERFLY)                                                                                      \
    for (int start = 0; start < n; start += (R)) {                                                                     \
        float8 v[R];                                                                                                   \
        for (int m = 0; m < (R); ++m) v[m] = row[order[start + m]];                                                    \
        BUTTERFLY;                                                                                                     \
        for (int m = 0; m < (R); ++m) pair[start + m] = v[m];                                                          \
    }
// clang-format on
void first_stage(__global float8* pair, __local const float8* row, __global const int* order, int n, int radix,
                 float sign) {
    if (radix == 8) {
        FIRST_LOOPS(8, dft8_pair(v, sign))
    } else if (radix == 4) {
        FIRST_LOOPS(4, dft4_pair(v, sign))
    } else if (radix == 3) {
        FIRST_LOOPS(3, dft3_pair(v, sign))
    } else {
        FIRST_LOOPS(2, dft2_pair(v, v + 1))
    }
}

// Writes the strip's `rows` rows from `first` on transposed: element `column` of row `row` goes to place
// (row, column) of the transposed field. A whole strip has loops of fixed length, which unroll.
void put_transposed(__global float4* output, __global const float8* strip, int first, int rows, int width, int height) {
    if (rows == STRIP_ROWS) {
        for (int column = 0; column < width; ++column) {
            for (int p = 0; p < STRIP_ROWS; p += 2) {
                const float8 pair = strip[p / 2 * width + column];
                STREAM(pair.lo, output + column * height + first + p);
                STREAM(pair.hi, output + column * height + first + p + 1);
            }
        }
        return;
    }
    for (int column = 0; column < width; ++column) {
        for (int p = 0; p < rows; ++p) {
            const float8 pair = strip[p / 2 * width + column];
            STREAM(p % 2 ? pair.hi : pair.lo, output + column * height + first + p);
        }
    }
}

// The same into the image that fills the transposed field by framing, as fftUnpack_single takes it out: a row of the
// strip is a column of the image.
void put_framed_transposed(__global float4* output, __global const float8* strip, int first, int rows, int width,
                           int height, int image_width, int image_height, ImageBoundsRect picture) {
    const int left = (height - image_width) / 2, top = (width - image_height) / 2;
    for (int y = max(0, -top); y < min(image_height, width - top); ++y) {
        const bool row_inside = y >= picture.y_min && y <= picture.y_max;
        for (int p = 0; p < rows; ++p) {
            const int x = first + p - left;
            if (x < 0 || x >= image_width) continue;
            const float8 pair = strip[p / 2 * width + y + top];
            const bool inside = row_inside && x >= picture.x_min && x <= picture.x_max;
            STREAM(inside ? (p % 2 ? pair.hi : pair.lo) : (float4)(0.0f), output + y * image_width + x);
        }
    }
}

__kernel void fft_horizontal_strip(__global const float4* input, __global float4* output, __global float8* scratch,
                                   int width, int height, int inverse, __global const int* order,
                                   __global const float2* roots, int framing, int image_width, int image_height,
                                   float aspect, __global const float4* sums, __local float8* row, int row_capacity) {
    const int first = get_global_id(0) * STRIP_ROWS;
    const int rows = min(STRIP_ROWS, height - first);
    const float sign = inverse ? 1.0f : -1.0f;
    const float scale = inverse ? 1.0f / width : 1.0f;
    const bool framed = framing == FRAME_INPUT || framing == FRAME_NORMALIZED_INPUT;
    const bool normalized = framing == FRAME_NORMALIZED_INPUT;
    const ImageBoundsRect picture = picture_bounds(image_width, image_height, aspect);
    // A row of one element is its own transform.
    const bool in_order = width > 1 && width <= row_capacity;
    const int first_radix = next_radix(1, width);
    __global float8* strip = scratch + first / 2 * width;

    for (int p = 0; p < rows; p += 2) {
        // A strip of an odd number of rows transforms its last row twice, and writes it once.
        __global float8* pair = strip + p / 2 * width;
        const int a = first + p, b = min(a + 1, height - 1);
        if (in_order) {
            if (framed) {
                gather_framed_pair_in_order(row, input, a, b, width, height, order, normalized, image_width,
                                            image_height, picture, sums);
            } else {
                gather_pair_in_order(row, input, a, b, width, order, scale);
            }
            first_stage(pair, row, order, width, first_radix, sign);
        } else if (framed) {
            gather_framed_pair_reversed(pair, input, a, b, width, height, order, normalized, image_width, image_height,
                                        picture, sums);
        } else {
            gather_pair_reversed(pair, input, a, b, width, order, scale);
        }
        for (int span = in_order ? first_radix : 1; span < width; span *= next_radix(span, width)) {
            pair_stage(pair, width, span, next_radix(span, width), roots, sign);
        }
    }
    if (framing == FRAME_OUTPUT) {
        put_framed_transposed(output, strip, first, rows, width, height, image_width, image_height, picture);
    } else {
        put_transposed(output, strip, first, rows, width, height);
    }
}

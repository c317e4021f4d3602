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

// Element (x, y) of the field: the image in its middle, mirrored outward, without its bars.
float4 padded_pixel(__global const float4* image, int x, int y, int width, int height, int padded_width,
                    int padded_height, float aspect) {
    return picture_pixel(image, mirror(x - (padded_width - width) / 2, width),
                         mirror(y - (padded_height - height) / 2, height), width,
                         picture_bounds(width, height, aspect));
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
    float4 sum = 0.0f;
    for (uint i = get_global_id(0); i < num_pixels; i += REDUCE_THREADS * REDUCE_THREADS) {
        sum += picture_pixel(input, i % src_width, i / src_width, src_width, picture);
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
// forward, +1 inverse.

// Multiplies by sign · i.
float4 quarter_turn(float4 z, float sign) { return z.yxwz * (float4)(-sign, sign, -sign, sign); }

// Multiplies by cos + sign · i · sin.
float4 turn(float4 z, float2 root, float sign) { return z * root.x + quarter_turn(z, sign) * root.y; }

void dft2(float4* a, float4* b) {
    const float4 difference = *a - *b;
    *a += *b;
    *b = difference;
}

void dft3(float4* v, float sign) {
    const float4 middle = v[0] - 0.5f * (v[1] + v[2]);
    const float4 side = 0.8660254037844387f * quarter_turn(v[1] - v[2], sign);
    v[0] += v[1] + v[2];
    v[1] = middle + side;
    v[2] = middle - side;
}

// This and dft8 take their inputs in bit-reversed order.
void dft4(float4* v, float sign) {
    dft2(v, v + 1);
    dft2(v + 2, v + 3);
    v[3] = quarter_turn(v[3], sign);
    dft2(v, v + 2);
    dft2(v + 1, v + 3);
}

void dft8(float4* v, float sign) {
    dft4(v, sign);
    dft4(v + 4, sign);
    v[5] = 0.7071067811865476f * (quarter_turn(v[5], sign) + v[5]);
    v[6] = quarter_turn(v[6], sign);
    v[7] = 0.7071067811865476f * (quarter_turn(v[7], sign) - v[7]);
    for (int i = 0; i < 4; ++i) dft2(v + i, v + 4 + i);
}

// The next radix on the way from transforms of length `span` to one of length `goal`.
int next_radix(int span, int goal) {
    const int rest = goal / span;
    return rest % 3 == 0 ? 3 : min(rest, 8);
}

// A stage merges the transforms of length `span` among `count` elements, `radix` at a time. Input m of a butterfly is
// first turned by its place in the order that the digit reversal left. OpenCL 1.2 has no pointer to both local and
// global memory, so the stage is defined once for each.
// clang-format off
#define LOAD(m, place) turn(at[(m) * span], roots[(place) * angle], sign)
#define STORE(n) for (int m = 0; m < (n); ++m) at[m * span] = v[m]
#define DEFINE_STAGE(name, space)                                                                                      \
    void name(space float4* data, int count, int span, int radix, __global const float2* roots, int n, float sign) {  \
        for (int b = get_local_id(0); b * radix < count; b += get_local_size(0)) {                                     \
            const int k = b % span;                                                                                    \
            const int angle = k * (n / (span * radix));                                                                \
            space float4* at = data + (b - k) * radix + k;                                                             \
            if (radix == 8) {                                                                                          \
                float4 v[] = {*at, LOAD(1, 4), LOAD(2, 2), LOAD(3, 6), LOAD(4, 1), LOAD(5, 5), LOAD(6, 3), LOAD(7, 7)};\
                dft8(v, sign);                                                                                         \
                STORE(8);                                                                                              \
            } else if (radix == 4) {                                                                                   \
                float4 v[] = {*at, LOAD(1, 2), LOAD(2, 1), LOAD(3, 3)};                                                \
                dft4(v, sign);                                                                                         \
                STORE(4);                                                                                              \
            } else if (radix == 3) {                                                                                   \
                float4 v[] = {*at, LOAD(1, 1), LOAD(2, 2)};                                                            \
                dft3(v, sign);                                                                                         \
                STORE(3);                                                                                              \
            } else {                                                                                                   \
                float4 v[] = {*at, LOAD(1, 1)};                                                                        \
                dft2(v, v + 1);                                                                                        \
                STORE(2);                                                                                              \
            }                                                                                                          \
        }                                                                                                              \
    }
DEFINE_STAGE(local_stage, __local)
DEFINE_STAGE(global_stage, __global)
// clang-format on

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

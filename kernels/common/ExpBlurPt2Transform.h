// The blur down, over the first pass's image at full resolution. dctl_blur.h tells what that image holds where.
#ifndef EXP_BLUR_PT2_TRANSFORM_H
#define EXP_BLUR_PT2_TRANSFORM_H

#include "dctl_blur.h"

// Pixel x of row y, which lies in the picture. `rows` are row y's weights where they were worked out for it.
__DEVICE__ float3 blur_down(__FRAME_SPACE__ const blur_frame_t* frame, __FRAME_SPACE__ const blur_rows_t* rows,
                            int p_Width, int x, int y, __TEXTURE__ p_Input) {
    float3 sum = splat3(0.0f);
    if (rows->y == y && rows->count >= 0) {
        // Four sums in turn keep the additions from waiting on one another.
        float3 sum0 = splat3(0.0f), sum1 = splat3(0.0f), sum2 = splat3(0.0f), sum3 = splat3(0.0f);
#define BLUR_ROW(j) (rows->weights[j] * _tex2d(p_Input, x, rows->first + (j), p_Width).xyz)
        int j = 0;
        for (; j + 4 <= rows->count; j += 4) {
            sum0 += BLUR_ROW(j);
            sum1 += BLUR_ROW(j + 1);
            sum2 += BLUR_ROW(j + 2);
            sum3 += BLUR_ROW(j + 3);
        }
        for (; j < rows->count; ++j) sum0 += BLUR_ROW(j);
#undef BLUR_ROW
        return (sum0 + sum1) + (sum2 + sum3);
    }
    for (int k = -frame->pairs; k <= frame->pairs; ++k) {
        const blur_row_t tap = blur_row(frame, reflect_into(y + k * frame->stride, frame->picture.y_bounds));
        const float4 value =
            blur_mix(_tex2d(p_Input, x, tap.below, p_Width), _tex2d(p_Input, x, tap.above, p_Width), tap.fraction);
        sum += blur_weight(frame, abs(k)) * value.xyz;
    }
    return sum * frame->normal;
}

// Writes pixels x to x + __RUN_LENGTH__ − 1 of row y, those that are in the frame.
__DEVICE__ void exp_blur_pt2_transform(__FRAME_SPACE__ const blur_frame_t* frame,
                                       __FRAME_SPACE__ const blur_rows_t* rows, int p_Width, int x, int y,
                                       __TEXTURE__ p_Input, __BUFFER_WRITE__ p_Output) {
    const int end = _imini(x + __RUN_LENGTH__, p_Width);
    if (frame->pairs == 0) {
        for (int i = x; i < end; ++i) _buf2d_write(p_Output, i, y, p_Width, _tex2d(p_Input, i, y, p_Width));
        return;
    }
    const int2 bounds = frame->picture.y_bounds, columns = frame->picture.x_bounds;
    const bool in_rows = y >= bounds.x && y <= bounds.y;
    // Bars above and below have rows of their own where the first pass wrote the level's rows blurred.
    const int first = !in_rows && frame->sampled_rows >= 0 ? frame->sampled_rows : 0;
    const blur_row_t row = blur_row(frame, y);
    float4 centres[4];
    for (int i = 0; i < end - x; ++i) {
        centres[i] = blur_mix(_tex2d(p_Input, x + i, first + row.below, p_Width),
                              _tex2d(p_Input, x + i, first + row.above, p_Width), row.fraction);
    }
    if (in_rows && end - x == 4 && x >= columns.x && x + 3 <= columns.y && rows->y == y && rows->count >= 0) {
        // Four pixels side by side share each row's weight.
        float4 sum0 = make_float4(0.0f, 0.0f, 0.0f, 0.0f), sum1 = sum0, sum2 = sum0, sum3 = sum0;
        for (int j = 0; j < rows->count; ++j) {
            const float weight = rows->weights[j];
            const int at = rows->first + j;
            sum0 += weight * _tex2d(p_Input, x, at, p_Width);
            sum1 += weight * _tex2d(p_Input, x + 1, at, p_Width);
            sum2 += weight * _tex2d(p_Input, x + 2, at, p_Width);
            sum3 += weight * _tex2d(p_Input, x + 3, at, p_Width);
        }
        _buf2d_write(p_Output, x, y, p_Width, make_float4(sum0.x, sum0.y, sum0.z, centres[0].w));
        _buf2d_write(p_Output, x + 1, y, p_Width, make_float4(sum1.x, sum1.y, sum1.z, centres[1].w));
        _buf2d_write(p_Output, x + 2, y, p_Width, make_float4(sum2.x, sum2.y, sum2.z, centres[2].w));
        _buf2d_write(p_Output, x + 3, y, p_Width, make_float4(sum3.x, sum3.y, sum3.z, centres[3].w));
        return;
    }
    for (int i = 0; i < end - x; ++i) {
        float4 pixel = centres[i];
        if (in_rows && x + i >= columns.x && x + i <= columns.y) {
            pixel.xyz = blur_down(frame, rows, p_Width, x + i, y, p_Input);
        }
        _buf2d_write(p_Output, x + i, y, p_Width, pixel);
    }
}

// Pixels x to x + 3 of rows y and y + 1 at once, where all eight lie in the picture and `rows` holds both rows'
// weights: each texel is then read once for both rows. False where it does not apply.
__DEVICE__ bool blur_down_two_rows(__FRAME_SPACE__ const blur_frame_t* frame, __FRAME_SPACE__ const blur_rows_t* rows,
                                   int p_Width, int x, int y, __TEXTURE__ p_Input, __BUFFER_WRITE__ p_Output) {
    const int2 bounds = frame->picture.y_bounds, columns = frame->picture.x_bounds;
    __FRAME_SPACE__ const blur_rows_t* below = &rows[0];
    __FRAME_SPACE__ const blur_rows_t* above = &rows[1];
    if (frame->pairs == 0 || y < bounds.x || y + 1 > bounds.y || x < columns.x || x + 3 > columns.y ||
        x + 4 > p_Width || below->y != y || above->y != y + 1 || below->count < 0 || above->count < 0) {
        return false;
    }
    const int first = _imini(below->first, above->first);
    const int end = _imaxi(below->first + below->count, above->first + above->count);
    const float4 zero = make_float4(0.0f, 0.0f, 0.0f, 0.0f);
    float4 b0 = zero, b1 = zero, b2 = zero, b3 = zero, a0 = zero, a1 = zero, a2 = zero, a3 = zero;
    for (int at = first; at < end; ++at) {
        const int i = at - below->first, j = at - above->first;
        const float lower = i >= 0 && i < below->count ? below->weights[_imini(_imaxi(i, 0), BLUR_ROWS - 1)] : 0.0f;
        const float upper = j >= 0 && j < above->count ? above->weights[_imini(_imaxi(j, 0), BLUR_ROWS - 1)] : 0.0f;
        const float4 t0 = _tex2d(p_Input, x, at, p_Width), t1 = _tex2d(p_Input, x + 1, at, p_Width);
        const float4 t2 = _tex2d(p_Input, x + 2, at, p_Width), t3 = _tex2d(p_Input, x + 3, at, p_Width);
        b0 += lower * t0;
        b1 += lower * t1;
        b2 += lower * t2;
        b3 += lower * t3;
        a0 += upper * t0;
        a1 += upper * t1;
        a2 += upper * t2;
        a3 += upper * t3;
    }
    const blur_row_t low = blur_row(frame, y), high = blur_row(frame, y + 1);
#define BLUR_ALPHA(i, row) \
    blur_mix(_tex2d(p_Input, x + (i), row.below, p_Width), _tex2d(p_Input, x + (i), row.above, p_Width), row.fraction).w
    _buf2d_write(p_Output, x, y, p_Width, make_float4(b0.x, b0.y, b0.z, BLUR_ALPHA(0, low)));
    _buf2d_write(p_Output, x + 1, y, p_Width, make_float4(b1.x, b1.y, b1.z, BLUR_ALPHA(1, low)));
    _buf2d_write(p_Output, x + 2, y, p_Width, make_float4(b2.x, b2.y, b2.z, BLUR_ALPHA(2, low)));
    _buf2d_write(p_Output, x + 3, y, p_Width, make_float4(b3.x, b3.y, b3.z, BLUR_ALPHA(3, low)));
    _buf2d_write(p_Output, x, y + 1, p_Width, make_float4(a0.x, a0.y, a0.z, BLUR_ALPHA(0, high)));
    _buf2d_write(p_Output, x + 1, y + 1, p_Width, make_float4(a1.x, a1.y, a1.z, BLUR_ALPHA(1, high)));
    _buf2d_write(p_Output, x + 2, y + 1, p_Width, make_float4(a2.x, a2.y, a2.z, BLUR_ALPHA(2, high)));
    _buf2d_write(p_Output, x + 3, y + 1, p_Width, make_float4(a3.x, a3.y, a3.z, BLUR_ALPHA(3, high)));
#undef BLUR_ALPHA
    return true;
}

#endif

// The transfer functions of the supported encodings, with their published constants. They take all three channels at
// once, which a CPU device turns into one vector operation, and on a processor also one channel of eight pixels;
// select(a, b, condition) is b where the condition holds.
#ifndef DCTL_TRANSFER_FUNCTIONS_H
#define DCTL_TRANSFER_FUNCTIONS_H

#include "dctl_math.h"

// The curves' constants.

#define ACESCCT_SLOPE 10.5402377416545f
#define ACESCCT_OFFSET 0.0729055341958355f

// ARRI LogC3, for scene-linear light at EI 800.
#define LOGC3_CUT 0.010591f
#define LOGC3_A 5.555556f
#define LOGC3_B 0.052272f
#define LOGC3_C 0.247190f
#define LOGC3_D 0.385537f
#define LOGC3_E 5.367655f
#define LOGC3_F 0.092809f

// ARRI LogC4.
#define LOGC4_A ((262144.0f - 16.0f) / 117.45f)
#define LOGC4_B ((1023.0f - 95.0f) / 1023.0f)
#define LOGC4_C (95.0f / 1023.0f)
#define LOGC4_S 0.1135972086f     // 7 · ln 2 · 2^(7 − 14c/b) / (ab)
#define LOGC4_T (-0.0180569961f)  // (2^(6 − 14c/b) − 64) / a

// DaVinci Intermediate.
#define DI_A 0.0075f
#define DI_B 7.0f
#define DI_C 0.07329248f
#define DI_M 10.44426855f

// SMPTE ST 2084 (PQ), scaled so that 10 cd/m² is mid grey.
#define PQ_PEAK (10000.0f * 0.018f)
#define PQ_M1 (2610.0f / 16384.0f)
#define PQ_M2 78.84375f
#define PQ_C1 0.8359375f
#define PQ_C2 18.8515625f
#define PQ_C3 18.6875f

// The curves, written once for a vector type T of channels: float3 for the three of a pixel, and on a processor float8
// for one channel of eight pixels (__PIXEL_LANES__), static (S) so that only a program that calls them builds them.
//
// ACEScc (Academy S-2014-003), without the upper clamp of its decoder, and ACEScct (S-2016-001). ITU-R BT.709: its two
// segments do not quite meet, so no linear value has a code between 0.081 and 0.08125. PQ: negative light encodes as
// black, since continued below zero the curve has a pole.
//
// decode_transfer_function and encode_transfer_function are inlined, so that a caller that passes the same function
// for every pixel pays for nothing but that one curve.
// clang-format off
#define __TRANSFER_CURVES__(S, T) \
    S __DEVICE__ __OVERLOADABLE__ T aces_log(T x) { return (log2_lanes(x) + 9.72f) / 17.52f; } \
    S __DEVICE__ __OVERLOADABLE__ T aces_exp(T v) { return exp2_lanes(17.52f * v - 9.72f); } \
    S __DEVICE__ __OVERLOADABLE__ T acescc_encode(T x) { \
        return aces_log(select(x, 0x1p-16f + 0.5f * _fmaxf(x, (T)(0.0f)), x < 0x1p-15f)); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T acescc_decode(T v) { \
        const T x = aces_exp(v); \
        return select(x, (x - 0x1p-16f) * 2.0f, v < (9.72f - 15.0f) / 17.52f); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T acescct_encode(T x) { \
        return select(ACESCCT_SLOPE * x + ACESCCT_OFFSET, aces_log(x), x > 0.0078125f); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T acescct_decode(T v) { \
        return select((v - ACESCCT_OFFSET) / ACESCCT_SLOPE, aces_exp(v), v > 0.155251141552511f); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T logc3_encode(T x) { \
        return select(LOGC3_E * x + LOGC3_F, LOGC3_C * 0.301029996f * log2_lanes(LOGC3_A * x + LOGC3_B) + LOGC3_D, \
                      x > LOGC3_CUT); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T logc3_decode(T v) { \
        return select((v - LOGC3_F) / LOGC3_E, (exp2_lanes(3.32192809f * (v - LOGC3_D) / LOGC3_C) - LOGC3_B) / LOGC3_A, \
                      v > LOGC3_E * LOGC3_CUT + LOGC3_F); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T logc4_encode(T x) { \
        return select((x - LOGC4_T) / LOGC4_S, (log2_lanes(LOGC4_A * x + 64.0f) - 6.0f) / 14.0f * LOGC4_B + LOGC4_C, \
                      x >= LOGC4_T); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T logc4_decode(T v) { \
        return select(v * LOGC4_S + LOGC4_T, (exp2_lanes(14.0f * (v - LOGC4_C) / LOGC4_B + 6.0f) - 64.0f) / LOGC4_A, \
                      v >= 0.0f); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T di_encode(T x) { \
        return select(x * DI_M, (log2_lanes(x + DI_A) + DI_B) * DI_C, x > 0.00262409f); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T di_decode(T v) { \
        return select(v / DI_M, exp2_lanes(v / DI_C - DI_B) - DI_A, v > 0.02740668f); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T rec709_encode(T x) { \
        return select(4.5f * x, 1.099f * pow_positive_lanes(x, (T)(0.45f)) - 0.099f, x > 0.018f); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T rec709_decode(T v) { \
        return select(v / 4.5f, pow_positive_lanes((v + 0.099f) / 1.099f, (T)(1.0f / 0.45f)), v > 0.081f); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T pq_encode(T x) { \
        const T y = powff_lanes(_fmaxf(x, (T)(0.0f)) / PQ_PEAK, (T)(PQ_M1)); \
        return powff_lanes((PQ_C1 + PQ_C2 * y) / (1.0f + PQ_C3 * y), (T)(PQ_M2)); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T pq_decode(T v) { \
        const T root = powff_lanes(v, (T)(1.0f / PQ_M2)); \
        return PQ_PEAK * powff_lanes(_fmaxf(root - PQ_C1, (T)(0.0f)) / (PQ_C2 - PQ_C3 * root), (T)(1.0f / PQ_M1)); \
    } \
    S __DEVICE__ __OVERLOADABLE__ __attribute__((always_inline)) T decode_transfer_function(T v, transfer_function_e tf) { \
        switch (tf) { \
            case TF_ACESCC: return acescc_decode(v); \
            case TF_ACESCCT: return acescct_decode(v); \
            case TF_LOGC3: return logc3_decode(v); \
            case TF_LOGC4: return logc4_decode(v); \
            case TF_DI: return di_decode(v); \
            case TF_REC709_OETF: return rec709_decode(v); \
            case TF_ST2084: return pq_decode(v); \
            default: return v; \
        } \
    } \
    S __DEVICE__ __OVERLOADABLE__ __attribute__((always_inline)) T encode_transfer_function(T x, transfer_function_e tf) { \
        switch (tf) { \
            case TF_ACESCC: return acescc_encode(x); \
            case TF_ACESCCT: return acescct_encode(x); \
            case TF_LOGC3: return logc3_encode(x); \
            case TF_LOGC4: return logc4_encode(x); \
            case TF_DI: return di_encode(x); \
            case TF_REC709_OETF: return rec709_encode(x); \
            case TF_ST2084: return pq_encode(x); \
            default: return x; \
        } \
    }
// clang-format on

__TRANSFER_CURVES__(, float3)
#if defined(__PIXEL_LANES__)
__TRANSFER_CURVES__(static, float8)
#endif

__DEVICE__ __attribute__((always_inline)) float3 log_to_linear_f3(float3 v, transfer_function_e tf) {
    return decode_transfer_function(v, tf);
}

__DEVICE__ __attribute__((always_inline)) float3 linear_to_log_f3(float3 x, transfer_function_e tf) {
    return encode_transfer_function(x, tf);
}

__DEVICE__ float log_to_linear(float v, transfer_function_e tf) { return log_to_linear_f3(splat3(v), tf).x; }

__DEVICE__ float linear_to_log(float x, transfer_function_e tf) { return linear_to_log_f3(splat3(x), tf).x; }

#endif

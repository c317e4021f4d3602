// The transfer functions of the supported encodings, with their published constants. They take all three channels at
// once, which a CPU device turns into one vector operation; select(a, b, condition) is b where the condition holds.
#ifndef DCTL_TRANSFER_FUNCTIONS_H
#define DCTL_TRANSFER_FUNCTIONS_H

#include "dctl_math.h"

// ACEScc (Academy S-2014-003), without the upper clamp of its decoder, and ACEScct (S-2016-001).

__DEVICE__ float3 aces_log(float3 x) { return (log2_f3(x) + 9.72f) / 17.52f; }

__DEVICE__ float3 aces_exp(float3 v) { return exp2_f3(17.52f * v - 9.72f); }

__DEVICE__ float3 acescc_encode(float3 x) {
    return aces_log(select(x, 0x1p-16f + 0.5f * _fmaxf(x, splat3(0.0f)), x < 0x1p-15f));
}

__DEVICE__ float3 acescc_decode(float3 v) {
    const float3 x = aces_exp(v);
    return select(x, (x - 0x1p-16f) * 2.0f, v < (9.72f - 15.0f) / 17.52f);
}

#define ACESCCT_SLOPE 10.5402377416545f
#define ACESCCT_OFFSET 0.0729055341958355f

__DEVICE__ float3 acescct_encode(float3 x) {
    return select(ACESCCT_SLOPE * x + ACESCCT_OFFSET, aces_log(x), x > 0.0078125f);
}

__DEVICE__ float3 acescct_decode(float3 v) {
    return select((v - ACESCCT_OFFSET) / ACESCCT_SLOPE, aces_exp(v), v > 0.155251141552511f);
}

// ARRI LogC3, for scene-linear light at EI 800.

#define LOGC3_CUT 0.010591f
#define LOGC3_A 5.555556f
#define LOGC3_B 0.052272f
#define LOGC3_C 0.247190f
#define LOGC3_D 0.385537f
#define LOGC3_E 5.367655f
#define LOGC3_F 0.092809f

__DEVICE__ float3 logc3_encode(float3 x) {
    return select(LOGC3_E * x + LOGC3_F, LOGC3_C * 0.301029996f * log2_f3(LOGC3_A * x + LOGC3_B) + LOGC3_D,
                  x > LOGC3_CUT);
}

__DEVICE__ float3 logc3_decode(float3 v) {
    return select((v - LOGC3_F) / LOGC3_E, (exp2_f3(3.32192809f * (v - LOGC3_D) / LOGC3_C) - LOGC3_B) / LOGC3_A,
                  v > LOGC3_E * LOGC3_CUT + LOGC3_F);
}

// ARRI LogC4.

#define LOGC4_A ((262144.0f - 16.0f) / 117.45f)
#define LOGC4_B ((1023.0f - 95.0f) / 1023.0f)
#define LOGC4_C (95.0f / 1023.0f)
#define LOGC4_S 0.1135972086f     // 7 · ln 2 · 2^(7 − 14c/b) / (ab)
#define LOGC4_T (-0.0180569961f)  // (2^(6 − 14c/b) − 64) / a

__DEVICE__ float3 logc4_encode(float3 x) {
    return select((x - LOGC4_T) / LOGC4_S, (log2_f3(LOGC4_A * x + 64.0f) - 6.0f) / 14.0f * LOGC4_B + LOGC4_C,
                  x >= LOGC4_T);
}

__DEVICE__ float3 logc4_decode(float3 v) {
    return select(v * LOGC4_S + LOGC4_T, (exp2_f3(14.0f * (v - LOGC4_C) / LOGC4_B + 6.0f) - 64.0f) / LOGC4_A,
                  v >= 0.0f);
}

// DaVinci Intermediate.

#define DI_A 0.0075f
#define DI_B 7.0f
#define DI_C 0.07329248f
#define DI_M 10.44426855f

__DEVICE__ float3 di_encode(float3 x) { return select(x * DI_M, (log2_f3(x + DI_A) + DI_B) * DI_C, x > 0.00262409f); }

__DEVICE__ float3 di_decode(float3 v) { return select(v / DI_M, exp2_f3(v / DI_C - DI_B) - DI_A, v > 0.02740668f); }

// ITU-R BT.709. Its two segments do not quite meet: no linear value has a code between 0.081 and 0.08125.

__DEVICE__ float3 rec709_encode(float3 x) {
    return select(4.5f * x, 1.099f * pow_positive3(x, splat3(0.45f)) - 0.099f, x > 0.018f);
}

__DEVICE__ float3 rec709_decode(float3 v) {
    return select(v / 4.5f, pow_positive3((v + 0.099f) / 1.099f, splat3(1.0f / 0.45f)), v > 0.081f);
}

// SMPTE ST 2084 (PQ), scaled so that 10 cd/m² is mid grey.

#define PQ_PEAK (10000.0f * 0.018f)
#define PQ_M1 (2610.0f / 16384.0f)
#define PQ_M2 78.84375f
#define PQ_C1 0.8359375f
#define PQ_C2 18.8515625f
#define PQ_C3 18.6875f

// Negative light encodes as black: continued below zero, the curve has a pole.
__DEVICE__ float3 pq_encode(float3 x) {
    const float3 y = powff3(_fmaxf(x, splat3(0.0f)) / PQ_PEAK, PQ_M1);
    return powff3((PQ_C1 + PQ_C2 * y) / (1.0f + PQ_C3 * y), PQ_M2);
}

__DEVICE__ float3 pq_decode(float3 v) {
    const float3 root = powff3(v, 1.0f / PQ_M2);
    return PQ_PEAK * powff3(_fmaxf(root - PQ_C1, splat3(0.0f)) / (PQ_C2 - PQ_C3 * root), 1.0f / PQ_M1);
}

// Inlined, so that a caller that passes the same function for every pixel pays for nothing but that one curve.
__DEVICE__ __attribute__((always_inline)) float3 log_to_linear_f3(float3 v, transfer_function_e tf) {
    switch (tf) {
        case TF_ACESCC: return acescc_decode(v);
        case TF_ACESCCT: return acescct_decode(v);
        case TF_LOGC3: return logc3_decode(v);
        case TF_LOGC4: return logc4_decode(v);
        case TF_DI: return di_decode(v);
        case TF_REC709_OETF: return rec709_decode(v);
        case TF_ST2084: return pq_decode(v);
        default: return v;
    }
}

__DEVICE__ __attribute__((always_inline)) float3 linear_to_log_f3(float3 x, transfer_function_e tf) {
    switch (tf) {
        case TF_ACESCC: return acescc_encode(x);
        case TF_ACESCCT: return acescct_encode(x);
        case TF_LOGC3: return logc3_encode(x);
        case TF_LOGC4: return logc4_encode(x);
        case TF_DI: return di_encode(x);
        case TF_REC709_OETF: return rec709_encode(x);
        case TF_ST2084: return pq_encode(x);
        default: return x;
    }
}

__DEVICE__ float log_to_linear(float v, transfer_function_e tf) { return log_to_linear_f3(splat3(v), tf).x; }

__DEVICE__ float linear_to_log(float x, transfer_function_e tf) { return linear_to_log_f3(splat3(x), tf).x; }

#endif

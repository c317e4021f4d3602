// Scalar functions on which the colour transforms rest.
#ifndef DCTL_MATH_H
#define DCTL_MATH_H

#include "dctl_wrapper.h"

#define PI 3.14159265358979323f

typedef enum {
    NORM_MODE_R,
    NORM_MODE_G,
    NORM_MODE_B,
    NORM_MODE_Y,
    NORM_MODE_MEAN,
    NORM_MODE_MAX,
    NORM_MODE_MIN,
    NORM_MODE_L2,
    NORM_MODE_SUM
} norm_mode_e;

__DEVICE__ float3 splat3(float x) { return make_float3(x, x, x); }

#if defined(KERNEL_OPENCL)

// atan2, but never NaN. On a CPU device OpenCL's atan2, sine and cosine cost many times what this plain arithmetic
// does; a GPU's are fast already.
//
// The angle of the smaller of |x| and |y| over the larger, by the polynomial of Cephes' atanf after one division:
// above tan(π/8) the ratio t is taken as π/4 + atan((t − 1) / (t + 1)). Within 2 ulps of the exact angle, with atan2's
// own results for zeros and infinities.
__DEVICE__ float arctan2f(float y, float x) {
    const float ax = _fabs(x), ay = _fabs(y);
    const float big = _fmaxf(ax, ay), small = _fminf(ax, ay);
    bool upper = small > 0.414213562f * big;
    float t = big == 0.0f ? 0.0f : upper ? (small - big) / (small + big) : small / big;
    if (isinf(small)) {  // atan2 of two infinities
        upper = true;
        t = 0.0f;
    }
    const float z = t * t;
    float p = fma(z, 8.05374449538e-2f, -1.38776856032e-1f);
    p = fma(z, p, 1.99777106478e-1f);
    p = fma(z, p, -3.33329491539e-1f);
    // The angle is k π/4 ± atan t, with π/4 in two parts so that the sum is rounded once.
    float k = upper ? 1.0f : 0.0f, sign = 1.0f;
    if (ay > ax) {
        k = 2.0f - k;
        sign = -sign;
    }
    if (signbit(x)) {
        k = 4.0f - k;
        sign = -sign;
    }
    const float angle = fma(k, 0.785398185f, fma(k, -2.18556949e-8f, sign * fma(p * z, t, t)));
    return isnan(x) || isnan(y) ? 0.0f : _copysignf(angle, y);
}

// (cos, sin) of an angle: less its nearest multiple of π/2, taken off in three parts, then by the polynomials of
// Cephes' sinf and cosf. Within 1e-7 of the exact values up to 10^5 in magnitude; beyond that, and for NaN, the
// language's own.
__DEVICE__ float2 cos_sin(float angle) {
    if (!(_fabs(angle) <= 1e5f)) return make_float2(_cosf(angle), _sinf(angle));
    // The nearest whole number of quarter turns: adding 1.5 · 2^23 rounds to an integer, more cheaply than rint.
    const float k = (angle * 0.636619772f + 0x1.8p23f) - 0x1.8p23f;
    float r = fma(k, -1.5703125f, angle);
    r = fma(k, -4.83826792333e-4f, r);
    r = fma(k, -2.56328291925e-12f, r);
    const float z = r * r;
    float s = fma(z, -1.9515295891e-4f, 8.3321608736e-3f);
    s = fma(z, s, -1.6666654611e-1f);
    s = fma(s * z, r, r);
    float c = fma(z, 2.443315711809948e-5f, -1.388731625493765e-3f);
    c = fma(z, c, 4.166664568298827e-2f);
    c = fma(c * z, z, fma(-0.5f, z, 1.0f));
    const int quadrant = (int)k & 3;
    const float2 turned = quadrant & 1 ? make_float2(-s, c) : make_float2(c, s);
    return quadrant & 2 ? -turned : turned;
}

#else

__DEVICE__ float arctan2f(float y, float x) {
    const float angle = _atan2f(y, x);
    return isnan(angle) ? 0.0f : angle;
}

__DEVICE__ float2 cos_sin(float angle) { return make_float2(_cosf(angle), _sinf(angle)); }

#endif

// A power that keeps the sign of its base: copysign(pow(|base|, exponent), base). It goes through exp2 and log2, which
// a CPU device computes many times faster than pow, within a relative error of 1e-5 for bases from 1e-6 to 1e4 and
// exponents from -4 to 4; it is exact for a base of 0 and for the exponents 0 and 1.
__DEVICE__ float powff(float base, float exponent) {
    const float magnitude = _fabs(base);
    float power = _exp2f(exponent * _log2f(magnitude));
    if (exponent == 0.0f) power = 1.0f;
    if (exponent == 1.0f || (exponent > 0.0f && magnitude == 0.0f)) power = magnitude;
    return _copysignf(power, base);
}

// log2 and exp2 of several channels at once, within a few ulps of the language's own. On a CPU device OpenCL's vector
// forms of them cost several times what this plain arithmetic does; a GPU's are fast already.
#if defined(KERNEL_OPENCL)

// For N lanes of a vector, N being 4 or 8 (eight pixels' channel at once, see __PIXEL_LANES__).
//
// log2: from the exponent and the mantissa m, brought into [√½, √2): ln m = ln(1 + x) by a polynomial in x = m − 1 (the
// one of Cephes' logf), without a division.
//
// exp2: 2^n · 2^f with n the nearest integer and |f| ≤ ½; 2^n is made in two halves, so that it never leaves the range
// of a float's exponent on the way. Results below 2^-125.5 are 0: arithmetic on subnormal numbers is slower by a factor
// of a hundred on a CPU, and a power that tends to 0 goes through them. Adding 1.5 · 2^23 rounds to an integer, which
// then stands in the mantissa's low bits.
// clang-format off
#define __LOG2_EXP2_LANES__(N) \
    static __DEVICE__ __OVERLOADABLE__ float##N log2_lanes(float##N x) { \
        const int##N subnormal = x < 0x1p-126f; \
        const int##N bits = as_int##N(select(x, x * 0x1p24f, subnormal)); \
        float##N mantissa = as_float##N((bits & 0x007fffff) | 0x3f800000); \
        const int##N high = mantissa > 1.41421356f; \
        mantissa = select(mantissa, 0.5f * mantissa, high); \
        const int##N exponent = ((bits >> 23) & 0xff) - 127 - (subnormal & 24) - high; \
        const float##N m = mantissa - 1.0f, m2 = m * m; \
        float##N p = fma(m, 7.0376836292e-2f, -1.1514610310e-1f); \
        p = fma(m, p, 1.1676998740e-1f); \
        p = fma(m, p, -1.2420140846e-1f); \
        p = fma(m, p, 1.4249322787e-1f); \
        p = fma(m, p, -1.6668057665e-1f); \
        p = fma(m, p, 2.0000714765e-1f); \
        p = fma(m, p, -2.4999993993e-1f); \
        p = fma(m, p, 3.3333331174e-1f); \
        const float##N ln = fma(m2 * m, p, fma(-0.5f, m2, m)); \
        float##N result = fma(ln, 1.44269504f, convert_float##N(exponent)); \
        result = select(result, x, x == INFINITY); \
        result = select(result, (float##N)(-INFINITY), x == 0.0f); \
        return select(result, (float##N)(NAN), !(x >= 0.0f)); \
    } \
    static __DEVICE__ __OVERLOADABLE__ float##N exp2_lanes(float##N x) { \
        const float##N clamped = fmin(fmax(x, -125.5f), 129.0f); \
        const float##N shifted = clamped + 0x1.8p23f; \
        const int##N n = as_int##N(shifted) - 0x4b400000, first = n >> 1; \
        const float##N t = (clamped - (shifted - 0x1.8p23f)) * 0.693147181f; \
        float##N fraction = fma(t, 0.000198412698f, 0.00138888889f); \
        fraction = fma(t, fraction, 0.00833333333f); \
        fraction = fma(t, fraction, 0.0416666667f); \
        fraction = fma(t, fraction, 0.166666667f); \
        fraction = fma(t, fraction, 0.5f); \
        fraction = fma(t, fraction, 1.0f); \
        fraction = fma(t, fraction, 1.0f); \
        const float##N result = fraction * as_float##N((first + 127) << 23) * as_float##N((n - first + 127) << 23); \
        return select(select(result, (float##N)(0.0f), x < -125.5f), x, isnan(x)); \
    }
// clang-format on

__LOG2_EXP2_LANES__(4)
#if defined(__PIXEL_LANES__)
__LOG2_EXP2_LANES__(8)
#endif

// Three channels are worked in four lanes: arithmetic on three makes the compiler clear the fourth after every step.
__DEVICE__ __OVERLOADABLE__ float3 log2_lanes(float3 x) { return log2_lanes((float4)(x, 1.0f)).xyz; }
__DEVICE__ __OVERLOADABLE__ float3 exp2_lanes(float3 x) { return exp2_lanes((float4)(x, 0.0f)).xyz; }

#else

__DEVICE__ float3 log2_lanes(float3 x) { return _log2f(x); }
__DEVICE__ float3 exp2_lanes(float3 x) { return _exp2f(x); }

#endif

__DEVICE__ float3 log2_f3(float3 x) { return log2_lanes(x); }
__DEVICE__ float3 exp2_f3(float3 x) { return exp2_lanes(x); }

// For a vector type T, with the storage class S (static for the eight lanes of a processor, which most programs never
// call, so that those cost their build only where called): powff of each lane to its own exponent, and a power of a
// base that is not negative, to a positive exponent, for an error that grows with the magnitude of the result's
// logarithm.
// clang-format off
#define __LANE_POWERS__(S, T) \
    S __DEVICE__ __OVERLOADABLE__ T powff_lanes(T base, T exponent) { \
        const T magnitude = _fabs(base); \
        T power = _exp2f(exponent * _log2f(magnitude)); \
        power = select(power, select(power, (T)(0.0f), exponent > 0.0f), magnitude == 0.0f); \
        power = select(power, magnitude, exponent == 1.0f); \
        power = select(power, (T)(1.0f), exponent == 0.0f); \
        return _copysignf(power, base); \
    } \
    S __DEVICE__ __OVERLOADABLE__ T pow_positive_lanes(T base, T exponent) { \
        return exp2_lanes(exponent * log2_lanes(base)); \
    }
// clang-format on

__LANE_POWERS__(, float3)
#if defined(__PIXEL_LANES__)
__LANE_POWERS__(static, float8)
#endif

__DEVICE__ float3 powff_f3(float3 base, float3 exponent) { return powff_lanes(base, exponent); }

__DEVICE__ float3 powff3(float3 base, float exponent) { return powff_f3(base, splat3(exponent)); }

__DEVICE__ float3 pow_positive3(float3 base, float3 exponent) { return pow_positive_lanes(base, exponent); }

__DEVICE__ float powf2(float x) { return x * x; }

__DEVICE__ float powi(float x, int n) {
    float product = 1.0f;
    for (int i = _imaxi(n, -n); i > 0; --i) product *= x;
    return n < 0 ? 1.0f / product : product;
}

__DEVICE__ float rad_to_deg(float angle) { return angle * 360.0f / (2.0f * PI); }

__DEVICE__ float deg_to_rad(float angle) { return angle * (2.0f * PI) / 360.0f; }

// Remainders that are never negative. A negative whole multiple of y gives y, not 0.
__DEVICE__ float mod(float x, float y) {
    // Within two y of 0, which is where angles mostly are, the remainder needs no division: on a CPU device fmod costs
    // as much as atan2. Between y and 2y it is x - y, which is exact, as fmod's is.
    if (_fabs(x) < y) return x < 0.0f ? y + x : x;
    if (_fabs(x) < 2.0f * y) return x < 0.0f ? y + (x + y) : x - y;
    return x < 0.0f ? y + _fmod(x, y) : _fmod(x, y);
}

__DEVICE__ int mod_int(int x, int y) { return x < 0 ? y + x % y : x % y; }

__DEVICE__ float mixf(float x, float y, float a) { return x * (1.0f - a) + y * a; }

__DEVICE__ float3 mixf3(float3 x, float3 y, float a) { return x * (1.0f - a) + y * a; }

__DEVICE__ float4 mixf4(float4 x, float4 y, float a) { return x * (1.0f - a) + y * a; }

// The a for which mixf(x1, x2, a) is x.
__DEVICE__ float unmix(float x1, float x2, float x) { return (x - x1) / (x2 - x1); }

__DEVICE__ float get_slope(float2 p1, float2 p2) { return (p2.y - p1.y) / (p2.x - p1.x); }

__DEVICE__ float distance_f2(float2 p1, float2 p2) { return _sqrtf(powf2(p1.x - p2.x) + powf2(p1.y - p2.y)); }

// The slopes towards both neighbours of px, averaged so that the nearer one counts for more.
__DEVICE__ float get_slope_distance_weighted(float2 px, float2 pl, float2 pr) {
    const float left = 1.0f / distance_f2(px, pl);
    const float right = 1.0f / distance_f2(px, pr);
    return (get_slope(pl, px) * left + get_slope(px, pr) * right) / (left + right);
}

__DEVICE__ float clamp_low(float x, float lo) { return _fmaxf(x, lo); }

// p.y, kept above a line through lo and below a line through hi. Where those cross, the line from lo to hi decides.
__DEVICE__ float clamp_slope(float2 p, float2 lo, float2 hi, float slope_bottom, float slope_top) {
    const float lower = lo.y + slope_bottom * (p.x - lo.x);
    const float upper = hi.y + slope_top * (p.x - hi.x);
    return lower >= upper ? lo.y + get_slope(lo, hi) * (p.x - lo.x) : _clampf(p.y, lower, upper);
}

__DEVICE__ float clamp_slope_low(float2 p, float2 lo, float slope_bottom) {
    return _fmaxf(p.y, lo.y + slope_bottom * (p.x - lo.x));
}

// A quintic ease from start to end as a goes from 0 to 1.
__DEVICE__ float smoothstep1(float start, float end, float a) {
    a = _clampf(a, 0.0f, 1.0f);
    return mixf(start, end, a * a * a * (a * (6.0f * a - 15.0f) + 10.0f));
}

// The same with two cubic halves.
__DEVICE__ float smoothstep2(float start, float end, float a) {
    a = _clampf(a, 0.0f, 1.0f);
    return mixf(start, end, a < 0.5f ? 0.5f * powi(2.0f * a, 3) : 0.5f * (2.0f - powi(2.0f - 2.0f * a, 3)));
}

__DEVICE__ float compute_norm(float3 rgb, norm_mode_e mode) {
    switch (mode) {
        case NORM_MODE_R: return rgb.x;
        case NORM_MODE_G: return rgb.y;
        case NORM_MODE_B: return rgb.z;
        case NORM_MODE_Y: return 0.212639f * rgb.x + 0.715169f * rgb.y + 0.072192f * rgb.z;
        case NORM_MODE_MEAN: return (rgb.x + rgb.y + rgb.z) / 3.0f;
        case NORM_MODE_MAX: return _fmaxf(rgb.x, _fmaxf(rgb.y, rgb.z));
        case NORM_MODE_MIN: return _fminf(rgb.x, _fminf(rgb.y, rgb.z));
        case NORM_MODE_L2: return _sqrtf(powf2(rgb.x) + powf2(rgb.y) + powf2(rgb.z));
        default: return rgb.x + rgb.y + rgb.z;
    }
}

// The ray starts at `origin` and points away from (0, 0).
__DEVICE__ float2 get_closest_point_on_ray(float2 origin, float2 p) {
    const float reach = _hypotf(origin.x, origin.y);
    if (reach < 1e-6f) return origin;
    const float2 direction = origin / reach;
    return origin + _fmaxf(dot(p - origin, direction), 0.0f) * direction;
}

// max(x, 0) with its corner rounded off over the width k.
__DEVICE__ float smooth_relu(float x, float k) {
    if (x <= 0.0f) return 0.0f;
    return x > k ? x - k / 2.0f : x * x / (2.0f * k);
}

#endif

// Complex numbers as (real, imaginary).
#ifndef DCTL_COMPLEX_H
#define DCTL_COMPLEX_H

#include "dctl_math.h"

// As i² = −1, the product of the imaginary parts lowers the real part.
__DEVICE__ float2 complex_mul(float2 a, float2 b) { return make_float2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x); }

__DEVICE__ float2 complex_conj(float2 z) { return make_float2(z.x, -z.y); }

__DEVICE__ float2 complex_mul_by_i(float2 z) { return make_float2(-z.y, z.x); }

// 1 / i is −i, so (0, 5) gives (5, 0); this exactly undoes complex_mul_by_i.
__DEVICE__ float2 complex_div_by_i(float2 z) { return make_float2(z.y, -z.x); }

#endif

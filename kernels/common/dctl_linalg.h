// Three-dimensional linear algebra. Matrices are indexed [row][column] and applied to column vectors.
#ifndef DCTL_LINALG_H
#define DCTL_LINALG_H

#include "dctl_math.h"

__DEVICE__ float3 cross_product(float3 a, float3 b) {
    return make_float3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

__DEVICE__ float dot_product(float3 a, float3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

__DEVICE__ float norm_f3(float3 a) { return _sqrtf(dot_product(a, a)); }

// The same over the whole float range: the squares of channels above about 1e19 overflow, and those below about 1e-19
// underflow. Scaling by a power of two is exact, so the values between get the very same result as from norm_f3.
// norm_unbounded takes the channels apart, of one pixel (float) or of eight (float8, on a processor, static as the
// curves of transfer_functions.h).
// clang-format off
#define __NORM_UNBOUNDED__(S, T) \
    S __DEVICE__ __OVERLOADABLE__ T norm_unbounded(T x, T y, T z) { \
        const T largest = _fmaxf(_fabs(x), _fmaxf(_fabs(y), _fabs(z))); \
        const T scale = select(select((T)(1.0f), (T)(0x1p64f), largest < 0x1p-60f), (T)(0x1p-64f), largest > 0x1p60f); \
        const T sx = x * scale, sy = y * scale, sz = z * scale; \
        return _sqrtf(sx * sx + sy * sy + sz * sz) / scale; \
    }
// clang-format on

__NORM_UNBOUNDED__(, float)
#if defined(__PIXEL_LANES__)
__NORM_UNBOUNDED__(static, float8)
#endif

__DEVICE__ float norm_f3_unbounded(float3 a) { return norm_unbounded(a.x, a.y, a.z); }

__DEVICE__ float3 unit_vec(float3 a) { return a / norm_f3(a); }

__DEVICE__ float3 mat_row(__PRIVATE__ float m[3][3], int row) { return make_float3(m[row][0], m[row][1], m[row][2]); }

__DEVICE__ void mat_from_rows(__PRIVATE__ float m[3][3], float3 top, float3 middle, float3 bottom) {
    const float3 rows[3] = {top, middle, bottom};
    for (int i = 0; i < 3; ++i) {
        m[i][0] = rows[i].x;
        m[i][1] = rows[i].y;
        m[i][2] = rows[i].z;
    }
}

__DEVICE__ void mat_from_columns(__PRIVATE__ float m[3][3], float3 a, float3 b, float3 c) {
    mat_from_rows(m, make_float3(a.x, b.x, c.x), make_float3(a.y, b.y, c.y), make_float3(a.z, b.z, c.z));
}

__DEVICE__ float3 mv_33_3(__PRIVATE__ float m[3][3], float3 v) {
    return make_float3(dot_product(mat_row(m, 0), v), dot_product(mat_row(m, 1), v), dot_product(mat_row(m, 2), v));
}

__DEVICE__ void copy_mat_33(__PRIVATE__ float to[3][3], __PRIVATE__ float from[3][3]) {
    mat_from_rows(to, mat_row(from, 0), mat_row(from, 1), mat_row(from, 2));
}

// dest = a · b, where dest is neither a nor b.
__DEVICE__ void mm_33_33(__PRIVATE__ float dest[3][3], __PRIVATE__ float a[3][3], __PRIVATE__ float b[3][3]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) dest[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    }
}

// Inverts in place. A singular matrix gives non-finite elements.
__DEVICE__ void mat_inverse_33(__PRIVATE__ float m[3][3]) {
    const float3 a = mat_row(m, 0), b = mat_row(m, 1), c = mat_row(m, 2);
    const float determinant = dot_product(a, cross_product(b, c));
    mat_from_columns(m, cross_product(b, c) / determinant, cross_product(c, a) / determinant,
                     cross_product(a, b) / determinant);
}

// The right-handed rotation about a unit vector (Rodrigues' formula).
__DEVICE__ void make_rotation_mat_axis_angle(__PRIVATE__ float m[3][3], float3 axis, float angle) {
    const float c = _cosf(angle);
    const float3 along = axis * (1.0f - c);
    const float3 across = axis * _sinf(angle);
    mat_from_rows(m, axis.x * along + make_float3(c, -across.z, across.y),
                  axis.y * along + make_float3(across.z, c, -across.x),
                  axis.z * along + make_float3(-across.y, across.x, c));
}

__DEVICE__ void mat_fill(__PRIVATE__ float m[3][3], float value) {
    mat_from_rows(m, splat3(value), splat3(value), splat3(value));
}

__DEVICE__ void diagonal_matrix(__PRIVATE__ float m[3][3], float3 d) {
    mat_from_rows(m, make_float3(d.x, 0.0f, 0.0f), make_float3(0.0f, d.y, 0.0f), make_float3(0.0f, 0.0f, d.z));
}

__DEVICE__ void identity_matrix(__PRIVATE__ float m[3][3]) { diagonal_matrix(m, splat3(1.0f)); }

#endif

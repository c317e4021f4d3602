// Interpolating splines. In their names, "dp" is a control point given with its slope.
#ifndef DCTL_SPLINE_H
#define DCTL_SPLINE_H

#include "dctl_math.h"

__DEVICE__ float linear_spline_dp(float x, float d1, float2 p1) { return (x - p1.x) * d1 + p1.y; }

// The cubic Hermite segment through p1 and p2, in either order. With linear_interp_outside it continues beyond each
// of them as a straight line.
__DEVICE__ float cubic_spline_dp_dp(float x, float d1, float2 p1, float d2, float2 p2, bool linear_interp_outside) {
    const float t = unmix(p1.x, p2.x, x);
    if (linear_interp_outside && t < 0.0f) return linear_spline_dp(x, d1, p1);
    if (linear_interp_outside && t > 1.0f) return linear_spline_dp(x, d2, p2);
    // The chord plus a bulge that vanishes at both ends. Expanded in powers of x, a short segment far from 0 would
    // lose most of its digits.
    const float run = p2.x - p1.x, rise = p2.y - p1.y;
    return mixf(p1.y, p2.y, t) + t * (1.0f - t) * mixf(d1 * run - rise, rise - d2 * run, t);
}

// The tangent at knot i: the Fritsch-Butland mean of the two secants inside, the one secant at the ends.
__DEVICE__ float _mcs_c1_at(int i, __PRIVATE__ const float2* points, int n) {
    if (i <= 0) return get_slope(points[0], points[1]);
    if (i >= n - 1) return get_slope(points[n - 2], points[n - 1]);
    const float m_l = get_slope(points[i - 1], points[i]), m_r = get_slope(points[i], points[i + 1]);
    if (m_l * m_r <= 0.0f) return 0.0f;
    const float h_l = points[i].x - points[i - 1].x, h_r = points[i + 1].x - points[i].x;
    return 3.0f * (h_l + h_r) / ((h_l + 2.0f * h_r) / m_l + (2.0f * h_l + h_r) / m_r);
}

// A piecewise cubic that never overshoots its points, whose x must increase strictly.
__DEVICE__ float monotonic_cubic_spline_fast(float x, __PRIVATE__ const float2* points, int n_points,
                                             bool linear_interp_outside) {
    if (n_points <= 0) return 0.0f;
    if (n_points == 1) return points[0].y;
    int i = 0;
    while (i < n_points - 2 && points[i + 1].x <= x) ++i;
    return cubic_spline_dp_dp(x, _mcs_c1_at(i, points, n_points), points[i], _mcs_c1_at(i + 1, points, n_points),
                              points[i + 1], linear_interp_outside);
}

#endif

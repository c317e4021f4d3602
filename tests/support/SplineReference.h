// The monotone cubic spline in double precision, from its definition, for the GPU's splines to be measured against.
#pragma once

#include <utility>
#include <vector>

namespace vl::reference {

using Points = std::vector<std::pair<double, double>>;

/// The piecewise cubic through points of strictly increasing x, with Fritsch-Butland tangents inside and the end
/// secants at the ends, extended straight beyond both ends.
inline double monotoneSpline(const Points& points, double x) {
    const int n = int(points.size());
    const auto secant = [&](int i) {
        return (points[i + 1].second - points[i].second) / (points[i + 1].first - points[i].first);
    };
    const auto tangent = [&](int i) {
        if (i <= 0) return secant(0);
        if (i >= n - 1) return secant(n - 2);
        const double left = secant(i - 1), right = secant(i);
        if (left * right <= 0) return 0.0;
        const double hl = points[i].first - points[i - 1].first, hr = points[i + 1].first - points[i].first;
        return 3 * (hl + hr) / ((hl + 2 * hr) / left + (2 * hl + hr) / right);
    };
    if (x <= points[0].first) return points[0].second + tangent(0) * (x - points[0].first);
    if (x >= points[n - 1].first) return points[n - 1].second + tangent(n - 1) * (x - points[n - 1].first);
    int i = 0;
    while (i < n - 2 && points[i + 1].first <= x) ++i;
    const double h = points[i + 1].first - points[i].first, t = (x - points[i].first) / h;
    const double y0 = points[i].second, y1 = points[i + 1].second, d0 = tangent(i) * h, d1 = tangent(i + 1) * h;
    return (2 * t * t * t - 3 * t * t + 1) * y0 + (t * t * t - 2 * t * t + t) * d0 + (3 * t * t - 2 * t * t * t) * y1 +
           (t * t * t - t * t) * d1;
}

}  // namespace vl::reference

// The diffusion filter's point-spread function: a fall-off curve through seven points in log-log form, over distances
// in thousandths of the frame width.
#ifndef DCTL_PSF_H
#define DCTL_PSF_H

#include "dctl_spline.h"

// The control points in order. A point whose x does not pass every x before it, as a look file or a paste may bring,
// is left out: the spline divides by the steps between points.
__DEVICE__ int diffusion_curve_points(df_params_t params, __PRIVATE__ float2* points) {
    const float2 given[7] = {make_float2(params.x_pos_0, params.y_pos_0), make_float2(params.x_pos_1, params.y_pos_1),
                             make_float2(params.x_pos_2, params.y_pos_2), make_float2(params.x_pos_3, params.y_pos_3),
                             make_float2(params.x_pos_4, params.y_pos_4), make_float2(params.x_pos_5, params.y_pos_5),
                             make_float2(params.x_pos_6, params.y_pos_6)};
    int count = 0;
    for (int i = 0; i < 7; ++i) {
        if (isnan(given[i].x) || isnan(given[i].y) || (count > 0 && !(given[i].x > points[count - 1].x))) continue;
        points[count++] = given[i];
    }
    return count;
}

// The spread at a distance of x pixels, before normalisation.
__DEVICE__ float compute_diffusion_psf(float x, df_params_t params) {
    const float k = params.scale_k * params.overall_radius;
    if (k == 0.0f) return x == 0.0f ? 1.0f : 0.0f;
    const float u = _fabs(x) * 1000.0f / params.image_width / k;
    float2 points[7];
    const int count = diffusion_curve_points(params, points);
    float top = 0.0f;
    for (int i = 0; i < count; ++i) top = i == 0 ? points[i].y : _fmaxf(top, points[i].y);
    // The curve never climbs above its highest point, nor above 1: a straight extension that rises past the last point
    // would reach infinity, which the transform spreads over every pixel.
    const float v = _fminf(monotonic_cubic_spline_fast(u, points, count, true), _fminf(top, 0.0f));
    return _exp2f(v * 3.32192809489f);
}

#endif

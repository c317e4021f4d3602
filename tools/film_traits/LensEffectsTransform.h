// Lens effects: a swirl blur along circles about the frame centre that grows towards the edges, with one channel
// blurred less than the others, and a vignette in stops. Both follow an ellipse through the picture's corners.
#ifndef LENS_EFFECTS_TRANSFORM_H
#define LENS_EFFECTS_TRANSFORM_H

#include "dctl_color_ops.h"

// The distance between two angles, the short way round.
__DEVICE__ float angular_distance(float a, float b) {
    const float d = _fabs(mod(a, 2.0f * PI) - mod(b, 2.0f * PI));
    return d <= PI ? d : 2.0f * PI - d;
}

// A disk of radius r with an antialiased edge one pixel wide, at the distance t from its centre.
__DEVICE__ float disk_weight(float t, float r) {
    if (t > r + 0.5f) return 0.0f;
    if (t < r - 0.5f) return 1.0f;
    return smoothstep2(1.0f, 0.0f, t - (r - 0.5f));
}

// A Gaussian that is 1 at its mean, cut at five standard deviations.
__DEVICE__ float unnormalized_norm_pdf(float z, float mu, float sigma) {
    if (z - mu < 1e-8f) return 1.0f;
    if (_fabs(z - mu) > 5.0f * sigma) return 0.0f;
    if (sigma * sigma < 1e-8f) return 1.0f;
    return _expf(-0.5f * powf2(z - mu) / (sigma * sigma));
}

__DEVICE__ float2 polar_to_pixel(float radius, float angle, float2 centre) { return centre + radius * cos_sin(angle); }

// The swirl at one pixel: each channel's disk radius in pixels and half-angle in radians.
typedef struct {
    float3 radius, angle;
} swirl_t;

// The weighted mean over an arc about the frame centre through the pixel c. A sample s counts by its distance from the
// arc's point nearest to it in angle, and by its angle from c's; samples are read clamped into the picture.
typedef struct {
    float2 centre;
    float reach, angle;  // The largest disk radius and half-angle of any channel.
    float tan_angle;
    float c_angle, c_radius;
    float2 c_direction;
    float2 first_end, last_end;  // The arc's ends, at c's angle less and plus its half-angle.
    float3 sum, weights;
    int samples;
} swirl_sums_t;

__DEVICE__ void add_swirl_sample(__PRIVATE__ swirl_sums_t* sums, swirl_t swirl, int x, int y, __BUFFER__ p_Input,
                                 int width, image_bounds_rect_t picture) {
    const float2 s = make_float2((float)x, (float)y);
    const float2 from_centre = s - sums->centre;
    const float s_radius = length(from_centre);
    // Where the ray through s crosses the arc, the nearest point lies on that ray; beyond the arc, it is the end on
    // s's side. The centre itself lies at angle 0.
    const float along = dot(from_centre, sums->c_direction);
    const float across = sums->c_direction.x * from_centre.y - sums->c_direction.y * from_centre.x;
    const bool within = s_radius > 0.0f ? along > 0.0f && _fabs(across) <= sums->tan_angle * along
                                        : angular_distance(0.0f, sums->c_angle) <= sums->angle;
    // On the ray through s the nearest point is as far from s as the two radii differ.
    float off_arc;
    if (within && s_radius > 0.0f) {
        off_arc = _fabs(s_radius - sums->c_radius);
    } else {
        const float2 end = within           ? polar_to_pixel(sums->c_radius, 0.0f, sums->centre)
                           : across >= 0.0f ? sums->last_end
                                            : sums->first_end;
        off_arc = length(s - end);
    }
    if (off_arc > sums->reach + 0.5f) return;
    const float delta = s_radius > 0.0f ? arctan2f(_fabs(across), along) : angular_distance(0.0f, sums->c_angle);
    if (delta > 5.0f * sums->angle / 3.5f && delta >= 1e-8f) return;

    float3 w = make_float3(disk_weight(off_arc, swirl.radius.x), disk_weight(off_arc, swirl.radius.y),
                           disk_weight(off_arc, swirl.radius.z));
    const float full = unnormalized_norm_pdf(delta, 0.0f, sums->angle / 3.5f);
    w *= make_float3(swirl.angle.x == sums->angle ? full : unnormalized_norm_pdf(delta, 0.0f, swirl.angle.x / 3.5f),
                     swirl.angle.y == sums->angle ? full : unnormalized_norm_pdf(delta, 0.0f, swirl.angle.y / 3.5f),
                     swirl.angle.z == sums->angle ? full : unnormalized_norm_pdf(delta, 0.0f, swirl.angle.z / 3.5f));
    if (w.x + w.y == 0.0f) return;

    const int read_x = _imini(_imaxi(x, picture.x_bounds.x), picture.x_bounds.y);
    const int read_y = _imini(_imaxi(y, picture.y_bounds.x), picture.y_bounds.y);
    sums->sum += _buf2d(p_Input, read_x, read_y, width).xyz * w;
    sums->weights += w;
    sums->samples += 1;
}

// `reach` and `angle` are the swirl before the aberration reduced one channel's.
__DEVICE__ float3 swirl_blur(int p_Width, int p_Height, int p_X, int p_Y, __BUFFER__ p_Input, swirl_t swirl,
                             float reach, float angle, image_bounds_rect_t picture) {
    const float3 own = _buf2d(p_Input, p_X, p_Y, p_Width).xyz;
    if (reach == 0.0f || angle == 0.0f) return own;

    swirl_sums_t sums;
    sums.centre = make_float2(p_Width / 2.0f, p_Height / 2.0f);
    sums.reach = reach;
    sums.angle = angle;
    sums.tan_angle = _tan(angle);
    const float2 c = make_float2((float)p_X, (float)p_Y) - sums.centre;
    sums.c_radius = _hypotf(c.x, c.y);
    sums.c_angle = arctan2f(c.y, c.x);
    sums.c_direction = sums.c_radius > 0.0f ? c / sums.c_radius : make_float2(1.0f, 0.0f);
    sums.first_end = polar_to_pixel(sums.c_radius, sums.c_angle - sums.angle, sums.centre);
    sums.last_end = polar_to_pixel(sums.c_radius, sums.c_angle + sums.angle, sums.centre);
    sums.sum = splat3(0.0f);
    sums.weights = splat3(0.0f);
    sums.samples = 0;

    // The box around the arc: its two ends, and where it crosses an axis, the crossing.
    float2 crossing = make_float2((float)p_X, (float)p_Y);
    for (int i = 0; i < 4; ++i) {
        if (angular_distance(i * (PI / 2.0f), sums.c_angle) <= sums.angle) {
            crossing = polar_to_pixel(sums.c_radius, i * (PI / 2.0f), sums.centre);
        }
    }
    const float2 low = _fminf(crossing, _fminf(sums.first_end, sums.last_end)) - sums.reach - 1.0f;
    const float2 high = _fmaxf(crossing, _fmaxf(sums.first_end, sums.last_end)) + sums.reach + 1.0f;
    const int x_first = (int)_floorf(low.x), x_last = (int)_ceilf(high.x);

    // Only samples within the reach of the arc's circle can weigh anything, so each row visits its ring alone, in the
    // same order as the whole box would.
    const float outer = sums.c_radius + sums.reach + 1.0f, inner = sums.c_radius - sums.reach - 1.0f;
    for (int y = (int)_floorf(low.y); y <= (int)_ceilf(high.y); ++y) {
        const float dy = y - sums.centre.y;
        if (dy * dy > outer * outer) continue;
        const float outer_half = _sqrtf(outer * outer - dy * dy);
        const int from = _imaxi(x_first, (int)_floorf(sums.centre.x - outer_half));
        const int to = _imini(x_last, (int)_ceilf(sums.centre.x + outer_half));
        int gap_from = to + 1, gap_to = to;  // The columns inside the ring's hole, if the row crosses it.
        if (inner > 0.0f && dy * dy < inner * inner) {
            const float inner_half = _sqrtf(inner * inner - dy * dy);
            gap_from = (int)_ceilf(sums.centre.x - inner_half) + 1;
            gap_to = (int)_floorf(sums.centre.x + inner_half) - 1;
        }
        for (int x = from; x <= to; ++x) {
            if (x >= gap_from && x <= gap_to) {
                x = gap_to;
                continue;
            }
            add_swirl_sample(&sums, swirl, x, y, p_Input, p_Width, picture);
        }
    }
    if (sums.samples == 0) return own;
    const float3 weights =
        make_float3(sums.weights.x < 1e-8f ? 1.0f : sums.weights.x, sums.weights.y < 1e-8f ? 1.0f : sums.weights.y,
                    sums.weights.z < 1e-8f ? 1.0f : sums.weights.z);
    const float3 sum =
        make_float3(sums.weights.x < 1e-8f ? own.x : sums.sum.x, sums.weights.y < 1e-8f ? own.y : sums.sum.y,
                    sums.weights.z < 1e-8f ? own.z : sums.sum.z);
    return sum / weights;
}

__DEVICE__ float3 lens_effects_transform(int p_Width, int p_Height, int p_X, int p_Y, __BUFFER__ p_Input,
                                         le_params_t params, color_space_t color_space) {
    const image_bounds_rect_t picture = get_image_bounds(p_Width, p_Height, params.active_aspect_ratio);
    if (!is_inside_bounds(picture, p_X, p_Y)) return _buf2d(p_Input, p_X, p_Y, p_Width).xyz;

    // The picture spans -1 to 1 on both axes; a picture one pixel across has only its middle.
    const int2 span = make_int2(picture.x_bounds.y - picture.x_bounds.x, picture.y_bounds.y - picture.y_bounds.x);
    const float2 n = make_float2(span.x > 0 ? 2.0f * (p_X - picture.x_bounds.x) / span.x - 1.0f : 0.0f,
                                 span.y > 0 ? 2.0f * (p_Y - picture.y_bounds.x) / span.y - 1.0f : 0.0f);

    // The ellipse (k1 x)² + (k2 y)² = 1 passes through the picture's corners.
    const float e = params.ellipse_shape;
    const float k2 = e * _sqrtf(1.0f / (1.0f + e * e)), k1 = k2 / e;
    const float rho = _hypotf(n.x, n.y);
    const float q = powf2(k1 * n.x) + powf2(k2 * n.y);
    const float lambda = q > 1e-8f ? 1.0f / _sqrtf(q) : 0.0f;
    const float edge = rho * lambda;  // From the centre to the ellipse, along the ray through the pixel.
    const float protect = params.protection_radius * edge;
    float f = _fabs(edge - protect) > 1e-8f ? _clampf((rho - protect) / (edge - protect), 0.0f, 1.0f) : 0.0f;
    if (lambda == 0.0f || edge < 1e-8f) f = 0.0f;
    const float g = smoothstep2(0.0f, 2.0f, f * 0.5f);

    const float reach = g * params.blur_thickness * params.blur_angle * p_Width / 2048.0f;
    const float angle = g * params.blur_angle * PI / 180.0f;
    swirl_t swirl = {splat3(reach), splat3(angle)};
    const float kept = 1.0f - params.chromatic_aberration_amount;
    if (params.chromatic_aberration_channel == CHANNEL_R) {
        swirl.radius.x *= kept;
        swirl.angle.x *= kept;
    } else if (params.chromatic_aberration_channel == CHANNEL_G) {
        swirl.radius.y *= kept;
        swirl.angle.y *= kept;
    } else if (params.chromatic_aberration_channel == CHANNEL_B) {
        swirl.radius.z *= kept;
        swirl.angle.z *= kept;
    }
    const float3 blurred = swirl_blur(p_Width, p_Height, p_X, p_Y, p_Input, swirl, reach, angle, picture);

    // The vignette, 0 stops inside its radius; the centre, where the elliptical radius is 0 / 0, has none.
    const float v = edge < 1e-8f ? 0.0f : rho / edge;
    const float power = mixf(10.0f, 2.0f, params.vignette_falloff);
    const float excess = _fabs(2.0f * _fmaxf(0.0f, v - params.vignette_radius));
    const float stops = -params.vignette_intensity * (1.0f - _exp2f(-powff(excess, power)));
    return blurred * _exp2f(stops);
}

#endif

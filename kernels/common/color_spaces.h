// Primaries, chromatic adaptation and conversion between colour spaces.
#ifndef DCTL_COLOR_SPACES_H
#define DCTL_COLOR_SPACES_H

#include "dctl_linalg.h"
#include "primaries_tables.h"
#include "transfer_functions.h"

// CIE 1931 chromaticities.
typedef struct {
    float2 red, green, blue, white;
} xy_primaries_t;

#define WHITE_ACES make_float2(0.32168f, 0.33767f)
#define WHITE_D65 make_float2(0.3127f, 0.3290f)
#define WHITE_D50 make_float2(0.34567f, 0.35850f)
#define WHITE_A make_float2(0.44757f, 0.40745f)
#define WHITE_E make_float2(1.0f / 3.0f, 1.0f / 3.0f)

__DEVICE__ color_space_t make_color_space(primaries_e primaries, transfer_function_e transfer_function) {
    const color_space_t space = {primaries, transfer_function};
    return space;
}

__DEVICE__ xy_primaries_t make_xy_primaries(float2 red, float2 green, float2 blue, float2 white) {
    const xy_primaries_t primaries = {red, green, blue, white};
    return primaries;
}

// Values without a case, PRIMARIES_XYZ among them, get the XYZ axes as primaries and equal-energy
// white. That white matters even where the primaries go unused, because the chromatic adaptation
// reads it from here.
__DEVICE__ xy_primaries_t get_primaries(primaries_e primaries) {
    // clang-format off
#define GAMUT(rx, ry, gx, gy, bx, by, white) \
    make_xy_primaries(make_float2(rx, ry), make_float2(gx, gy), make_float2(bx, by), white)
    switch (primaries) {
        // Blue has a negative y, so xy_to_XYZ gives it Y = 1 and a Z of about -13.99. The scale
        // solved in rgb_to_XYZ_mat_from_gamut comes out negative too, about -0.072, and turns Z
        // positive again.
        case PRIMARIES_AP0:     return GAMUT(0.7347f, 0.2653f, 0.0f,    1.0f,    0.0001f, -0.0770f, WHITE_ACES);
        case PRIMARIES_AP1:     return GAMUT(0.713f,  0.293f,  0.165f,  0.830f,  0.128f,   0.044f,  WHITE_ACES);
        case PRIMARIES_AWG3:    return GAMUT(0.6840f, 0.3130f, 0.2210f, 0.8480f, 0.0861f, -0.1020f, WHITE_D65);
        case PRIMARIES_AWG4:    return GAMUT(0.7347f, 0.2653f, 0.1424f, 0.8576f, 0.0991f, -0.0308f, WHITE_D65);
        case PRIMARIES_DWG:     return GAMUT(0.8000f, 0.3130f, 0.1682f, 0.9877f, 0.0790f, -0.1155f, WHITE_D65);
        case PRIMARIES_REC709:  return GAMUT(0.64f,   0.33f,   0.30f,   0.60f,   0.15f,    0.06f,   WHITE_D65);
        case PRIMARIES_REC2020: return GAMUT(0.708f,  0.292f,  0.170f,  0.797f,  0.131f,   0.046f,  WHITE_D65);
        case PRIMARIES_XYZ_D65: return GAMUT(1.0f,    0.0f,    0.0f,    1.0f,    0.0f,     0.0f,    WHITE_D65);
        default:                return GAMUT(1.0f,    0.0f,    0.0f,    1.0f,    0.0f,     0.0f,    WHITE_E);
    }
#undef GAMUT
    // clang-format on
}

// Y is 1, except for a chromaticity without luminance.
__DEVICE__ float3 xy_to_XYZ(float2 xy) {
    // Avoids a division by zero. Here X + Y + Z is 1 instead: (1, 0) gives (1, 0, 0) and (0, 0)
    // gives (0, 0, 1).
    if (xy.y == 0.0f) return make_float3(xy.x, 0.0f, 1.0f - xy.x);
    return make_float3(xy.x / xy.y, 1.0f, (1.0f - xy.x - xy.y) / xy.y);
}

// As in SMPTE RP 177.
__DEVICE__ void rgb_to_XYZ_mat_from_gamut(__PRIVATE__ float m[3][3], primaries_e primaries) {
    if (primaries == PRIMARIES_XYZ) {
        identity_matrix(m);
    } else if (primaries == PRIMARIES_XYZ_D65) {
        // The diagonal is D65 at Y = 1, 0.3127 / 0.3290 = 0.950456 and 0.3583 / 0.3290 = 1.089058,
        // so that (1, 1, 1) lands on the white.
        diagonal_matrix(m, make_float3(0.950456f, 1.0f, 1.089058f));
    } else {
        const xy_primaries_t xy = get_primaries(primaries);
        const float3 red = xy_to_XYZ(xy.red), green = xy_to_XYZ(xy.green), blue = xy_to_XYZ(xy.blue);
        // The columns have the right directions but arbitrary lengths. The inverse, taken in
        // place, tells how much of each makes up the white; scaling the columns by those amounts
        // sends (1, 1, 1) to the white at Y = 1.
        mat_from_columns(m, red, green, blue);
        mat_inverse_33(m);
        const float3 scale = mv_33_3(m, xy_to_XYZ(xy.white));
        mat_from_columns(m, red * scale.x, green * scale.y, blue * scale.z);
    }
}

// Takes XYZ to cone responses, scales each by destination white over source white, and goes back
// to XYZ. Equal whites give gains of 1, and so the identity but for rounding.
__DEVICE__ void bradford_adaptation_matrix(__PRIVATE__ float m[3][3], float2 source_white, float2 dest_white) {
    float cones[3][3] = {{0.8951f, 0.2664f, -0.1614f}, {-0.7502f, 1.7135f, 0.0367f}, {0.0389f, -0.0685f, 1.0296f}};
    const float3 gain = mv_33_3(cones, xy_to_XYZ(dest_white)) / mv_33_3(cones, xy_to_XYZ(source_white));
    float adapted[3][3];
    // Scaling the rows is the same as multiplying by a diagonal matrix of gains from the left. It
    // has to precede the inversion, which overwrites cones.
    mat_from_rows(adapted, gain.x * mat_row(cones, 0), gain.y * mat_row(cones, 1), gain.z * mat_row(cones, 2));
    mat_inverse_33(cones);
    mm_33_33(m, cones, adapted);
}

// Whether the tables hold a value of primaries_e. A stale or hostile value is worked out as PRIMARIES_XYZ would be.
__DEVICE__ bool is_tabulated_primaries(primaries_e primaries) { return (uint)primaries < (uint)TABULATED_PRIMARIES; }

// The conversion that primaries_conversion_table holds, worked out from the chromaticities.
__DEVICE__ void derive_primaries_conversion_matrix(__PRIVATE__ float m[3][3], primaries_e source, primaries_e dest,
                                                   bool chromatic_adaptation) {
    float to_xyz[3][3], adaptation[3][3], to_adapted_xyz[3][3], from_xyz[3][3];
    rgb_to_XYZ_mat_from_gamut(to_xyz, source);
    if (chromatic_adaptation) {
        bradford_adaptation_matrix(adaptation, get_primaries(source).white, get_primaries(dest).white);
    } else {
        // The source white keeps its XYZ, so between spaces of different whites (1, 1, 1) does not
        // come out with equal channels.
        identity_matrix(adaptation);
    }
    // The right-hand matrix acts first: source to XYZ, then the adaptation, then XYZ to the
    // destination.
    mm_33_33(to_adapted_xyz, adaptation, to_xyz);
    rgb_to_XYZ_mat_from_gamut(from_xyz, dest);
    mat_inverse_33(from_xyz);
    mm_33_33(m, from_xyz, to_adapted_xyz);
}

__DEVICE__ void primaries_conversion_matrix(__PRIVATE__ float m[3][3], primaries_e source, primaries_e dest,
                                            bool chromatic_adaptation) {
    // Must come before the lookup, which would otherwise index outside the table. The unsigned
    // comparison turns away negative values as well.
    if (!is_tabulated_primaries(source) || !is_tabulated_primaries(dest)) {
        derive_primaries_conversion_matrix(m, source, dest, chromatic_adaptation);
        return;
    }
    __CONSTANTREF__ float(*table)[3] = primaries_conversion_table[chromatic_adaptation ? 1 : 0][source][dest];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[i][j] = table[i][j];
    }
}

__DEVICE__ float3 color_space_conversion(float3 rgb, color_space_t source, color_space_t dest,
                                         bool chromatic_adaptation) {
    // Identical spaces return the input untouched, without the rounding of a round trip. If only
    // the transfer functions differ, the colour is decoded and encoded again with no matrix
    // between.
    if (source.primaries == dest.primaries && source.transfer_function == dest.transfer_function) return rgb;
    // The matrix holds for linear light only, so decoding comes before it and encoding after.
    if (source.transfer_function != TF_LINEAR) rgb = log_to_linear_f3(rgb, source.transfer_function);
    if (source.primaries != dest.primaries) {
        float m[3][3];
        primaries_conversion_matrix(m, source.primaries, dest.primaries, chromatic_adaptation);
        rgb = mv_33_3(m, rgb);
    }
    return dest.transfer_function == TF_LINEAR ? rgb : linear_to_log_f3(rgb, dest.transfer_function);
}

// CIE L*a*b* to XYZ, with the illuminant at Y = 1.
__DEVICE__ float3 LAB_to_XYZ(float3 lab, float2 illuminant) {
    // The cube and the straight line meet at f = 6/29, where both give 216/24389, about 0.008856.
    const float epsilon = 216.0f / 24389.0f, kappa = 24389.0f / 27.0f;
    // Holds f for X, Y and Z in turn; Y depends on lightness alone. L = 100 with a = b = 0 gives 1
    // in all three, hence the illuminant itself.
    const float3 f = (lab.x + 16.0f) / 116.0f + make_float3(lab.y / 500.0f, 0.0f, -lab.z / 200.0f);
    const float3 cubed = f * f * f;
    // Each channel picks its own branch. L = 0 gives f = 16/116, whose cube is below epsilon, and
    // the line then yields exactly black where the cube would leave 0.0026.
    return select((116.0f * f - 16.0f) / kappa, cubed, cubed > epsilon) * xy_to_XYZ(illuminant);
}

// The XYZ (Y = 1) of a black body at t kelvin, by Krystek's approximation, moved `tint` at right angles to the
// Planckian locus in CIE 1960 (u, v).
__DEVICE__ float3 cct_to_xyz(float t, float tint) {
    const float t2 = t * t;
    const float2 locus = make_float2(
        (0.860117757f + 1.54118254e-4f * t + 1.28641212e-7f * t2) / (1.0f + 8.42420235e-4f * t + 7.08145163e-7f * t2),
        (0.317398726f + 4.22806245e-5f * t + 4.20481691e-8f * t2) / (1.0f - 2.89741816e-5f * t + 1.61456053e-7f * t2));
    // du and dv are the derivatives of the two locus fractions by t, and so point along the locus.
    const float du = (-1.53177f * t2 - 1.91616e6f * t - 1.13758e9f) / powf2(t2 + 1189.62f * t + 1.41214e6f);
    const float dv = (-308.607f * t2 - 705674.0f * t + 1.97472e9f) / powf2(t2 - 179.456f * t + 6.19364e6f);
    // (-dv, du) is the tangent turned by a right angle, and dividing by its length makes tint a
    // distance in (u, v). As du is negative for positive t, a positive tint lowers v.
    const float2 uv = locus + tint * make_float2(-dv, du) / _hypotf(du, dv);
    // From (u, v) to (x, y): (0.2, 0.3) has the divisor 0.4 - 2.4 + 4 = 2 and becomes (0.3, 0.3).
    return xy_to_XYZ(make_float2(3.0f * uv.x, 2.0f * uv.y) / (2.0f * uv.x - 8.0f * uv.y + 4.0f));
}

#endif

// The chart colours that tools steer by, in each of the supported primaries.
// Written by scripts/color-tables, which computes them in double precision: run it, do not edit here.
#ifndef DCTL_CHART_TABLES_H
#define DCTL_CHART_TABLES_H

#include "primaries_tables.h"

// clang-format off
// By primaries: the reference skin colour in linear RGB, and its spherical and cylindrical forms.
__CONSTANT__ float median_skin_rgb_table[TABULATED_PRIMARIES][3] = {
    {0.328603643f, 0.274284959f, 0.203760176f},  // AP0
    {0.368283023f, 0.277156282f, 0.204372956f},  // AP1
    {0.367639753f, 0.259645865f, 0.206511026f},  // AWG3
    {0.356644655f, 0.273693135f, 0.203654455f},  // AWG4
    {0.354623812f, 0.26651927f, 0.221460358f},  // DWG
    {0.438591879f, 0.266054181f, 0.191051773f},  // REC709
    {0.371056421f, 0.277123867f, 0.201710522f},  // REC2020
    {0.328999571f, 0.299364118f, 0.20362126f},  // XYZ
    {0.326673974f, 0.297327828f, 0.203654408f},  // XYZ_D65
};
__CONSTANT__ float median_skin_spherical_table[TABULATED_PRIMARIES][3] = {
    {0.598405541f, 0.18784205f, 0.474057805f},  // AP0
    {0.459076353f, 0.232440263f, 0.504198666f},  // AP1
    {0.329504582f, 0.236686421f, 0.495198715f},  // AWG3
    {0.474907165f, 0.221255149f, 0.493536705f},  // AWG4
    {0.339090605f, 0.194411479f, 0.495817768f},  // DWG
    {0.299918935f, 0.334111327f, 0.547401538f},  // REC709
    {0.460545013f, 0.23981796f, 0.505141208f},  // REC2020
    {0.819101742f, 0.190587093f, 0.489204671f},  // XYZ
    {0.816796003f, 0.187912732f, 0.486410157f},  // XYZ_D65
};
__CONSTANT__ float median_skin_cylindrical_table[TABULATED_PRIMARIES][3] = {
    {0.598405541f, 0.134408976f, 0.268882926f},  // AP0
    {0.459076353f, 0.167385529f, 0.283270754f},  // AP1
    {0.329504582f, 0.170559472f, 0.277932215f},  // AWG3
    {0.474907165f, 0.159054977f, 0.277997415f},  // AWG4
    {0.339090605f, 0.139228192f, 0.280867813f},  // DWG
    {0.299918935f, 0.245454479f, 0.298565944f},  // REC709
    {0.460545013f, 0.172904416f, 0.283296937f},  // REC2020
    {0.819101742f, 0.136421202f, 0.277328316f},  // XYZ
    {0.816796003f, 0.134460762f, 0.275885404f},  // XYZ_D65
};

// By primaries: the spherical hues of the ColorChecker's third row in linear RGB, in the order of
// primary_hues_t: red, yellow, green, cyan, blue, magenta.
__CONSTANT__ float colorchecker_primary_hues_table[TABULATED_PRIMARIES][6] = {
    {0.0402387977f, 1.04504965f, 1.80918253f, 3.79919621f, 4.33540459f, 5.41464208f},  // AP0
    {6.26455626f, 0.958301888f, 1.94304819f, 3.65969214f, 4.29155099f, 5.55498163f},  // AP1
    {6.24111023f, 0.813872814f, 2.07025235f, 3.52156105f, 4.1826335f, 5.68762738f},  // AWG3
    {0.0282425147f, 0.924429181f, 1.9040802f, 3.66979712f, 4.24262157f, 5.56731314f},  // AWG4
    {6.23188123f, 0.823620361f, 2.01830102f, 3.53258464f, 4.18295755f, 5.64378069f},  // DWG
    {6.21910526f, 0.866397683f, 2.22927868f, 3.49583264f, 4.29273572f, 5.75689399f},  // REC709
    {6.26685877f, 0.956143853f, 1.93786458f, 3.66083002f, 4.28792186f, 5.55290492f},  // REC2020
    {0.407778811f, 1.09950609f, 1.71637375f, 3.99830893f, 4.3389553f, 5.48451448f},  // XYZ
    {0.38004478f, 1.11676919f, 1.75086541f, 3.99873391f, 4.36198643f, 5.48997613f},  // XYZ_D65
};
// clang-format on

#endif

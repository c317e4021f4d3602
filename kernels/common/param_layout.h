// The byte layout that host and GPU must agree on. Nothing at run time would notice a difference, so the host build
// includes this, and the tests compile it as OpenCL C.
#ifndef VLSTRUCTS_LAYOUT_H
#define VLSTRUCTS_LAYOUT_H

#include "param_structs.h"

#ifdef __cplusplus
// The message is the condition as written, so a failed build names the struct or enumerator. The
// macro takes one argument, so a condition with a comma outside parentheses would not compile.
#define LAYOUT_HOLDS(condition) static_assert(condition, #condition)
#else
#define LAYOUT_HOLDS(condition) _Static_assert(condition, #condition)
#endif

// A size check catches an added, removed or resized field, but not two fields of equal size that
// trade places.
LAYOUT_HOLDS(sizeof(color_space_t) == 8);
// Two 8-byte colour spaces and two bools make 18 bytes, rounded up to 20 because the enums inside
// need four-byte alignment.
LAYOUT_HOLDS(sizeof(cst_params_t) == 20);
LAYOUT_HOLDS(sizeof(st_params_t) == 40);
LAYOUT_HOLDS(sizeof(gc_params_t) == 28);
LAYOUT_HOLDS(sizeof(blur_params_t) == 32);
LAYOUT_HOLDS(sizeof(fft_params_t) == 8);
LAYOUT_HOLDS(sizeof(fft_blend_params_t) == 16);
// A lone bool has an alignment of one, so nothing is padded.
LAYOUT_HOLDS(sizeof(copy_params_t) == 1);
LAYOUT_HOLDS(sizeof(adv_params_t) == 8);
// The four leading bools fill bytes 0 to 3 exactly. Later bools leave gaps: smoothness_chart sits
// at 8 and its hue at 12, and enable at 28 rounds the total up to 32.
LAYOUT_HOLDS(sizeof(ic_params_t) == 32);
LAYOUT_HOLDS(sizeof(oc_params_t) == 20);
LAYOUT_HOLDS(sizeof(cu_params_t) == 108);
LAYOUT_HOLDS(sizeof(ht_params_t) == 24);
LAYOUT_HOLDS(sizeof(dr_params_t) == 36);
LAYOUT_HOLDS(sizeof(cc_params_t) == 36);
LAYOUT_HOLDS(sizeof(ga_params_t) == 28);
LAYOUT_HOLDS(sizeof(sk_params_t) == 40);
// An alias of sk_params_t today, so this can only fail alone once foliage gets a struct of its
// own.
LAYOUT_HOLDS(sizeof(fo_params_t) == 40);
LAYOUT_HOLDS(sizeof(gk_params_t) == 28);
LAYOUT_HOLDS(sizeof(fs_params_t) == 36);
LAYOUT_HOLDS(sizeof(fd_params_t) == 80);
LAYOUT_HOLDS(sizeof(bb_params_t) == 12);
LAYOUT_HOLDS(sizeof(gr_params_t) == 36);
LAYOUT_HOLDS(sizeof(ha_params_t) == 28);
// draw_falloff at byte 68 and saturation_boost at 76 each take four bytes, since a float follows;
// enable at 96 brings the total to 100.
LAYOUT_HOLDS(sizeof(df_params_t) == 100);
LAYOUT_HOLDS(sizeof(le_params_t) == 48);
LAYOUT_HOLDS(sizeof(fm_params_t) == 12);

// Only the error value is written out and the rest count up from it, so an enumerator inserted
// midway shifts its successors and fails here. One appended at the end passes unnoticed until it
// is listed.
LAYOUT_HOLDS(PRIMARIES_ERROR == -1 && PRIMARIES_AP0 == 0 && PRIMARIES_AP1 == 1 && PRIMARIES_AWG3 == 2 &&
             PRIMARIES_AWG4 == 3 && PRIMARIES_DWG == 4 && PRIMARIES_REC709 == 5 && PRIMARIES_REC2020 == 6 &&
             PRIMARIES_XYZ == 7 && PRIMARIES_XYZ_D65 == 8);
LAYOUT_HOLDS(TF_ERROR == -1 && TF_LINEAR == 0 && TF_ACESCC == 1 && TF_ACESCCT == 2 && TF_LOGC3 == 3 && TF_LOGC4 == 4 &&
             TF_DI == 5 && TF_REC709_OETF == 6 && TF_ST2084 == 7);
LAYOUT_HOLDS(CHANNEL_R == 0 && CHANNEL_G == 1 && CHANNEL_B == 2 && CHANNEL_A == 3 && CHANNEL_RGB == 4 &&
             CHANNEL_RGBA == 5 && CHANNEL_RG == 6);
LAYOUT_HOLDS(TEST_BLUR_METHOD_SINGLE_LOD == 0 && TEST_BLUR_METHOD_FULL_QUALITY == 1 && TEST_BLUR_METHOD_AUTO_LOD == 2);
LAYOUT_HOLDS(FFT_RGB_INTERLEAVED == 0 && FFT_MONOCHROME == 1);
LAYOUT_HOLDS(FFT_BLEND_MULTIPLY_COMPONENTS == 0);
LAYOUT_HOLDS(CHART_SIZE_ROWS == 0 && CHART_SIZE_FULLSCREEN == 1);
LAYOUT_HOLDS(FALSE_COLOR_NONE == 0 && FALSE_COLOR_SKIN_HUE_INDICATOR == 1 && FALSE_COLOR_NEGATIVES_INDICATOR == 2 &&
             FALSE_COLOR_EXPOSURE == 3 && FALSE_COLOR_SAT == 4 && FALSE_COLOR_HIGHLIGHT_NEUTRALS == 5);
LAYOUT_HOLDS(PRESET_NEUTRAL == 0 && PRESET_2383 == 1 && PRESET_2383_SOFT == 2 && PRESET_2383_SOFTER == 3 &&
             PRESET_3513 == 4 && PRESET_3513_SOFT == 5 && PRESET_3513_SOFTER == 6 && PRESET_5207 == 7 &&
             PRESET_5217 == 8 && PRESET_5219 == 9);
LAYOUT_HOLDS(SKIN_PRESET_NEUTRAL == 0 && SKIN_PRESET_DEFAULT_POP == 1);
LAYOUT_HOLDS(SKY_PRESET_NEUTRAL == 0);
LAYOUT_HOLDS(FOLIAGE_PRESET_NEUTRAL == 0);
LAYOUT_HOLDS(FILM_SAT_PRESET_NEUTRAL == 0 && FILM_SAT_PRESET_DEFAULT_POP == 1);
LAYOUT_HOLDS(COLORCHECKER_RGBCMY == 0 && UNIFORM_RGBCMY == 1);
// Zero is a real preset here, not a neutral one, so a zero-filled struct selects IMAX.
LAYOUT_HOLDS(GRAIN_PRESET_IMAX == 0 && GRAIN_PRESET_35MM == 1 && GRAIN_PRESET_S35 == 2 && GRAIN_PRESET_S16 == 3);
LAYOUT_HOLDS(GRAIN_MODE_MONO == 0 && GRAIN_MODE_COLOR == 1);
LAYOUT_HOLDS(HA_PRESET_IMAX == 0 && HA_PRESET_35MM == 1 && HA_PRESET_S35 == 2 && HA_PRESET_S16 == 3);
LAYOUT_HOLDS(DF_PRESET_DEFAULT == 0 && DF_PRESET_BPM == 1 && DF_PRESET_FOG == 2 && DF_PRESET_HBM == 3);
LAYOUT_HOLDS(DF_STRENGTH_EIGHTH == 0 && DF_STRENGTH_QUARTER == 1 && DF_STRENGTH_HALF == 2 && DF_STRENGTH_FULL == 3 &&
             DF_STRENGTH_DOUBLE == 4);
LAYOUT_HOLDS(LE_PRESET_NONE == 0 && LE_PRESET_B == 1 && LE_PRESET_S == 2);
LAYOUT_HOLDS(FM_PRESET_NONE == 0 && FM_PRESET_BLACK_AND_WHITE == 1 && FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC == 2 &&
             FM_PRESET_TWO_STRIP == 3);

#endif

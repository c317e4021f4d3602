// Everything the host hands to a GPU program. This one text is compiled as C++, as OpenCL C and as Metal, and the
// structs are copied byte for byte, so a field is a float, an int, a bool (one byte) or an enum (four bytes), naturally
// aligned. Where a choice parameter stands behind an enum, the enumerator names are its option identifiers.
#ifndef VLSTRUCTS_H
#define VLSTRUCTS_H

// Widths of the images that a host renders when it bakes a 65-point or a 33-point LUT.
#define LUT_WIDTH_65 550
#define LUT_WIDTH_33 200
// An image side grows by at least this factor on its way to a padded FFT length.
#define FFT_PAD_AMOUNT 1.12
// The most mip levels an input can have.
#define MAXMIPS 16

// Engine

typedef enum {
    PRIMARIES_ERROR = -1,
    PRIMARIES_AP0,
    PRIMARIES_AP1,
    PRIMARIES_AWG3,
    PRIMARIES_AWG4,
    PRIMARIES_DWG,
    PRIMARIES_REC709,
    PRIMARIES_REC2020,
    PRIMARIES_XYZ,
    PRIMARIES_XYZ_D65
} primaries_e;

typedef enum {
    TF_ERROR = -1,
    TF_LINEAR,
    TF_ACESCC,
    TF_ACESCCT,
    TF_LOGC3,
    TF_LOGC4,
    TF_DI,
    TF_REC709_OETF,
    TF_ST2084
} transfer_function_e;

typedef enum { CHANNEL_R, CHANNEL_G, CHANNEL_B, CHANNEL_A, CHANNEL_RGB, CHANNEL_RGBA, CHANNEL_RG } channel_e;

typedef enum {
    TEST_BLUR_METHOD_SINGLE_LOD,
    TEST_BLUR_METHOD_FULL_QUALITY,
    TEST_BLUR_METHOD_AUTO_LOD
} test_blur_method_e;

typedef enum {
    FFT_RGB_INTERLEAVED,  // Two complex values: the transforms of R + iG and of B + iA.
    FFT_MONOCHROME        // One complex value, in the first two components.
} fft_format_e;

typedef enum { FFT_BLEND_MULTIPLY_COMPONENTS } fft_blend_operation_e;

typedef struct {
    primaries_e primaries;
    transfer_function_e transfer_function;
} color_space_t;

// Colour-space transform.
typedef struct {
    color_space_t source;
    color_space_t dest;
    bool chromatic_adaptation;
    bool enable;
} cst_params_t;

// Gamut compressor.
typedef struct {
    float threshold_c, threshold_m, threshold_y;
    float power_c, power_m, power_y;
    bool enable;
} gc_params_t;

// Two-pass blur.
typedef struct {
    test_blur_method_e blur_method;
    channel_e channel;
    float blur_radius;  // In quarters of the image width.
    int mipmap_level;
    float active_aspect_ratio;
    int image_width, image_height;
    bool enable;
} blur_params_t;

// Framing of an FFT.
typedef struct {
    float active_aspect_ratio;
    bool crop_to_aspect_ratio;
    bool normalize;
} fft_params_t;

// Spectral multiply.
typedef struct {
    fft_format_e format_1, format_2;
    fft_blend_operation_e operation;
    bool enable;
} fft_blend_params_t;

typedef struct {
    bool enable;
} copy_params_t;

// Aspect-ratio settings; they stay on the host.
typedef struct {
    bool use_timeline_aspect_ratio;
    float aspect_ratio_override;
} adv_params_t;

// Look Checker

typedef enum { CHART_SIZE_ROWS, CHART_SIZE_FULLSCREEN } chart_size_e;

typedef enum {
    FALSE_COLOR_NONE,
    FALSE_COLOR_SKIN_HUE_INDICATOR,
    FALSE_COLOR_NEGATIVES_INDICATOR,
    FALSE_COLOR_EXPOSURE,
    FALSE_COLOR_SAT,
    FALSE_COLOR_HIGHLIGHT_NEUTRALS
} false_color_type_e;

// Input charts.
typedef struct {
    bool draw_colorchecker;
    bool skin_chart;
    bool mid_gray_patch;
    bool exposure_ramp;
    int num_exposure_steps;
    bool smoothness_chart;
    float smoothness_chart_hue;  // Degrees.
    bool gray_ramp;
    bool hald_image;
    chart_size_e chart_size;
    float active_aspect_ratio;
    bool enable;
} ic_params_t;

// Output charts.
typedef struct {
    false_color_type_e false_color_type;
    bool hide_legends;
    float active_aspect_ratio;
    float blend;
    bool enable;
} oc_params_t;

// Film Look

typedef enum {
    PRESET_NEUTRAL,
    PRESET_2383,
    PRESET_2383_SOFT,
    PRESET_2383_SOFTER,
    PRESET_3513,
    PRESET_3513_SOFT,
    PRESET_3513_SOFTER,
    PRESET_5207,
    PRESET_5217,
    PRESET_5219
} curves_preset_e;

// Curves. Blacks and the white point are in nits, gammas are added to an exponent of 1, the rest are stops.
typedef struct {
    float lum_blacks, lum_undertones, lum_highlights, lum_whites, lum_gamma;
    float red_gamma, green_gamma, blue_gamma;
    float red_blacks, green_blacks, blue_blacks;
    float red_undertones, green_undertones, blue_undertones;
    float red_highlights, green_highlights, blue_highlights;
    float red_whites, green_whites, blue_whites;
    float undertones_center, highlights_center, white_point;
    float blend;
    bool draw_charts;
    float active_aspect_ratio;
    bool enable;
} cu_params_t;

// Highlight tone.
typedef struct {
    float strength;
    float highlight_threshold, highlight_falloff;  // Stops.
    float hue;                                     // Degrees.
    float blend;
    bool enable;
} ht_params_t;

// Dynamic range.
typedef struct {
    float shadow_stops, highlight_stops;
    float radius;
    float shadow_cutoff, highlight_cutoff;  // Stops from mid grey.
    float mask_feathering_stops;
    float active_aspect_ratio;
    float blend;
    bool enable;
} dr_params_t;

// Colour compressor, shown as "Split Tone".
typedef struct {
    float target_hue;  // Degrees.
    float target_sat;
    float compress_near, compress_far;
    float near_color_cutoff;
    float skin_hue_rotate_deg;
    float distance_balance;
    float blend;
    bool enable;
} cc_params_t;

// Global adjustments.
typedef struct {
    float global_exp;   // Stops.
    float global_temp;  // Kelvin.
    float global_tint;
    float global_sat;
    float global_hue;  // Degrees.
    float blend;
    bool enable;
} ga_params_t;

// Shot Correction

typedef enum { SKIN_PRESET_NEUTRAL, SKIN_PRESET_DEFAULT_POP } skin_preset_e;

typedef enum { SKY_PRESET_NEUTRAL } sky_preset_e;

typedef enum { FOLIAGE_PRESET_NEUTRAL } foliage_preset_e;

// Skin tones.
typedef struct {
    float rad_skin, rosy_skin, even_skin, sat_skin, pop_skin;
    float rot_skin;                 // Degrees.
    float min_saturation, falloff;  // Neither set nor read.
    float blend;
    bool enable;
} st_params_t;

// Sky, and foliage: one adjustment of a hue sector, aimed at different hues.
typedef struct {
    float exposure;  // Stops.
    float saturation;
    float depth;
    float hue;  // Degrees.
    float contrast;
    float target_hue;  // Degrees.
    float target_saturation;
    float falloff;
    float blend;
    bool enable;
} sk_params_t;
typedef sk_params_t fo_params_t;

// Gunk removal. Hues and fall-offs are in degrees.
typedef struct {
    float strength;
    float target_hue;
    float left_falloff, right_falloff;
    float hue_rotation;
    float blend;
    bool enable;
} gk_params_t;

// Film Traits

typedef enum { FILM_SAT_PRESET_NEUTRAL, FILM_SAT_PRESET_DEFAULT_POP } film_sat_preset_e;

typedef enum { COLORCHECKER_RGBCMY, UNIFORM_RGBCMY } fd_hue_positions_e;

typedef enum { GRAIN_PRESET_IMAX, GRAIN_PRESET_35MM, GRAIN_PRESET_S35, GRAIN_PRESET_S16 } grain_preset_e;

typedef enum { GRAIN_MODE_MONO, GRAIN_MODE_COLOR } grain_mode_e;

typedef enum { HA_PRESET_IMAX, HA_PRESET_35MM, HA_PRESET_S35, HA_PRESET_S16 } halation_preset_e;

typedef enum { DF_PRESET_DEFAULT, DF_PRESET_BPM, DF_PRESET_FOG, DF_PRESET_HBM } diffusion_preset_e;

typedef enum {
    DF_STRENGTH_EIGHTH,
    DF_STRENGTH_QUARTER,
    DF_STRENGTH_HALF,
    DF_STRENGTH_FULL,
    DF_STRENGTH_DOUBLE
} diffusion_strength_e;

typedef enum { LE_PRESET_NONE, LE_PRESET_B, LE_PRESET_S } lens_effect_preset_e;

typedef enum {
    FM_PRESET_NONE,
    FM_PRESET_BLACK_AND_WHITE,
    FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC,
    FM_PRESET_TWO_STRIP
} film_mode_preset_e;

// Film saturation.
typedef struct {
    float shadow_max_sat_output, midtone_mid_sat_output, highlight_max_sat_output;
    float saturation_cap;
    float shadow_position, highlight_position;  // Stops from mid grey.
    float mid_sat_x;
    float blend;
    bool enable;
} fs_params_t;

// Film density.
typedef struct {
    float global_density, global_smoothness;
    float red_density, red_smoothness;
    float yellow_density, yellow_smoothness;
    float green_density, green_smoothness;
    float cyan_density, cyan_smoothness;
    float blue_density, blue_smoothness;
    float magenta_density, magenta_smoothness;
    float saturation_cap, saturation_boost;
    bool draw_density_chart, draw_smoothness_chart;
    fd_hue_positions_e hue_positions;
    float blend;
    bool enable;
} fd_params_t;

// Bleach bypass.
typedef struct {
    float bleach_gamma;
    float bleach_bypass_blend;
    bool enable;
} bb_params_t;

// Grain.
typedef struct {
    grain_preset_e preset;
    float strength;
    float saturation;
    grain_mode_e mode;
    float blue_strength;
    float blur;
    float active_aspect_ratio;
    float blend;
    bool enable;
} gr_params_t;

// Halation.
typedef struct {
    float intensity;
    float hue;  // Degrees.
    float sat;
    float blur_amt;
    halation_preset_e preset;
    float active_aspect_ratio;
    bool enable;
} ha_params_t;

// Diffusion. The points trace the fall-off: x in thousandths of the frame width, y the log10 of the spread.
typedef struct {
    diffusion_preset_e preset;
    diffusion_strength_e strength;
    float scale_k;
    float x_pos_0, y_pos_0;
    float x_pos_1, y_pos_1;
    float x_pos_2, y_pos_2;
    float x_pos_3, y_pos_3;
    float x_pos_4, y_pos_4;
    float x_pos_5, y_pos_5;
    float x_pos_6, y_pos_6;
    bool draw_falloff;
    float active_aspect_ratio;
    bool saturation_boost;
    float overall_radius;
    float base_strength;
    int image_width, image_height;
    bool enable;
} df_params_t;

// Lens effects.
typedef struct {
    lens_effect_preset_e preset;
    float protection_radius;
    float ellipse_shape;
    float blur_angle;  // Degrees.
    float blur_thickness;
    float vignette_intensity;  // Stops.
    float vignette_radius;
    float vignette_falloff;
    float chromatic_aberration_amount;
    channel_e chromatic_aberration_channel;
    float active_aspect_ratio;
    bool enable;
} le_params_t;

// Film mode.
typedef struct {
    film_mode_preset_e preset;
    float blend;
    bool enable;
} fm_params_t;

#endif

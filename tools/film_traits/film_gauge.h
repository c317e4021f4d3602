// The width of the film, in millimetres, whose grain and halation a gauge preset imitates. The host's blur settings and
// the grain program share this one table, so the text is plain C.
#ifndef FILM_GAUGE_H
#define FILM_GAUGE_H

// grain_preset_e and halation_preset_e list the same four gauges in the same order; any other value is 35 mm.
static inline float film_gauge_mm(int gauge) {
    switch (gauge) {
        case 0: return 70.0f;  // IMAX
        case 1: return 35.0f;
        case 2: return 24.0f;  // Super 35
        case 3: return 12.5f;  // Super 16
        default: return 35.0f;
    }
}

#endif

#include "tools/film_look/FilmLookTools.h"

namespace vl {

using Params = ht_params_t;

// clang-format off
const Tool<Params> kHighlightToneTool{"highlightTone", {
    {"ht_strength", &Params::strength},
    {"ht_highlight_threshold", &Params::highlight_threshold},
    {"ht_highlight_falloff", &Params::highlight_falloff},
    {"ht_hue", &Params::hue},
    {"ht_blend", &Params::blend},
    {"ht_enable", &Params::enable},
}};
// clang-format on

}  // namespace vl

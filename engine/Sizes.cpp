/*
 * Derives an FFT length from an image side and a mip level from a blur radius.
 */
#include "engine/Sizes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "kernels/common/param_structs.h"

namespace vl {

int nextFFTSize(int n) {
    if (n < 1) return 1;
    const auto target = static_cast<std::int64_t>(std::ceil(n * FFT_PAD_AMOUNT));
    std::int64_t best = INT_MAX;
    // For a target of 1100 the candidates are 2048, 1536 and 1152, so 1152 wins.
    for (std::int64_t length : {1, 3, 9}) {
        while (length < target) length *= 2;
        best = std::min(best, length);
    }
    return static_cast<int>(best);
}

int blur_amount_to_mipmap_level(float blurRadius, int width, int /*height*/) {
    const float pixels = blurRadius * static_cast<float>(width) / 4.0f;
    // Written as a negation so that NaN also gives level 0.
    if (!(pixels > 0)) return 0;
    // 24 pixels give log2(8), level 3.
    return static_cast<int>(std::clamp(std::floor(std::log2(pixels / 3.0f)), 0.0f, float{MAXMIPS}));
}

}  // namespace vl

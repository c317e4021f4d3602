/*
 * Builds the lookup tables for rows of one length: the order in which the input is read, and the
 * roots of unity.
 */
#include "engine/FFTTables.h"

#include <cmath>
#include <numbers>

#include "engine/Sizes.h"

namespace vl {

size_t GetPaddedBufferSize(int fftW, int fftH) { return Size{fftW, fftH}.bytes(); }

// Radix 2 is taken while the rest is even, then 3; a length with another factor would send two
// inputs to one place. For length 6, i = 1 goes to 1, then 1 · 3 + 0 = 3, and the whole order is
// 0, 2, 4, 1, 3, 5.
std::vector<int> digitReversedOrder(int length) {
    std::vector<int> order(length);
    for (int i = 0; i < length; ++i) {
        int reversed = 0;
        for (int digits = i, rest = length; rest > 1;) {
            const int radix = rest % 2 == 0 ? 2 : 3;
            reversed = reversed * radix + digits % radix;
            digits /= radix;
            rest /= radix;
        }
        order[reversed] = i;
    }
    return order;
}

std::vector<std::array<float, 2>> unitRoots(int length) {
    std::vector<std::array<float, 2>> roots(length);
    for (int k = 0; k < length; ++k) {
        const double angle = 2 * std::numbers::pi * k / length;
        roots[k] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    return roots;
}

}  // namespace vl

// The tables by which both FFT engines transform rows of one length.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace vl {

/// The bytes of a padded field of fftW × fftH float4 elements.
size_t GetPaddedBufferSize(int fftW, int fftH);

/// Element j of the row that the butterflies start from is element order[j] of the input: the digit reversal for
/// radix-3 stages followed by radix-2 stages.
std::vector<int> digitReversedOrder(int length);

/// (cos, sin) of 2πk / length. Tabulated in double precision, they are both faster and more exact than the device's.
std::vector<std::array<float, 2>> unitRoots(int length);

}  // namespace vl

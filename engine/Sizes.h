// Sizes that follow from a frame's.
#pragma once

#include <cstddef>

namespace vl {

/// The size of a float RGBA image.
struct Size {
    int width, height;

    size_t bytes() const { return size_t{16} * width * height; }
    bool operator==(const Size&) const = default;
};

/// The padded FFT length for an image side: the smallest 2^k, 3·2^k or 9·2^k that leaves FFT_PAD_AMOUNT of room.
int nextFFTSize(int n);

/// The mip level from which the two-pass blur samples: the coarsest whose step stays within a third of the radius.
int blur_amount_to_mipmap_level(float blurRadius, int width, int height);

}  // namespace vl

// 3D LUTs in the .cube text format: the identity lattice that is graded, and the text written from its result.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "kernels/common/param_structs.h"

namespace vl {

/// The names written into a LUT's header. Any other value throws kOfxStatErrValue.
std::string primaries_to_str(primaries_e primaries);
std::string transfer_function_to_str(transfer_function_e transferFunction);

/// The side of the square image that holds every point of a lattice of that many points per axis.
int latticeSide(int points);

/// Packed RGBA pixels of a side × side image whose first points³ pixels are the lattice's colours, red fastest, then
/// green, then blue; the pixels after them are black.
std::vector<float> identityLattice(int points, int side);

/// The whole file: its header, then one line per lattice point from the first points³ pixels of `graded`.
std::string cubeText(const color_space_t& encoding, int points, std::span<const float> graded);

}  // namespace vl

// Settling the formats in which an instance's clips take their images, as hosts do: the host proposes for each clip
// the nearest format that both it and the plug-in support, and the plug-in's clip preferences have the last word.
#pragma once

#include "host/Effect.h"

namespace vl::host {

class Instance;

/// What the host offers, deepest and fullest first.
inline constexpr const char* kHostDepths[] = {kOfxBitDepthFloat, kOfxBitDepthHalf, kOfxBitDepthShort, kOfxBitDepthByte};
inline constexpr const char* kHostComponents[] = {kOfxImageComponentRGBA, kOfxImageComponentRGB,
                                                  kOfxImageComponentAlpha};

/// Gives every clip its format for a source of `unmapped` pixels, asking the plug-in's clip preferences. Throws
/// std::runtime_error, saying why in plain words, when the plug-in takes nothing that the host can give or asks for it.
void settleClipFormats(Instance& instance, const ClipFormat& unmapped);

}  // namespace vl::host

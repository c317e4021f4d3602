// The API's strings for the support library's enums, each list in enum order. For the library's own use.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "ofxImageEffect.h"

namespace OFX::Private {

inline constexpr std::array kDepthNames{kOfxBitDepthNone, kOfxBitDepthByte, kOfxBitDepthShort, kOfxBitDepthHalf,
                                        kOfxBitDepthFloat};
inline constexpr std::array kComponentNames{kOfxImageComponentNone, kOfxImageComponentRGBA, kOfxImageComponentRGB,
                                            kOfxImageComponentAlpha};
inline constexpr std::array kContextNames{kOfxImageEffectContextGenerator,  kOfxImageEffectContextFilter,
                                          kOfxImageEffectContextTransition, kOfxImageEffectContextPaint,
                                          kOfxImageEffectContextGeneral,    kOfxImageEffectContextRetimer};
inline constexpr std::array kFieldNames{kOfxImageFieldNone, kOfxImageFieldBoth, kOfxImageFieldLower,
                                        kOfxImageFieldUpper};
inline constexpr std::array kReasonNames{kOfxChangeUserEdited, kOfxChangePluginEdited, kOfxChangeTime};

/// The enumerator that `text` names. Each enum ends in one more enumerator, which stands for any other text.
template <class Enum, size_t N>
Enum fromName(const std::array<const char*, N>& names, const std::string& text) {
    return static_cast<Enum>(std::find(names.begin(), names.end(), text) - names.begin());
}

}  // namespace OFX::Private

// The plug-in's answers to the host's two description actions.
#pragma once

#include "ofxsImageEffect.h"

namespace vl::catalogue {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 6;
inline constexpr int kVersionPatch = 6;

void describePlugin(OFX::ImageEffectDescriptor& effect);
void defineClips(OFX::ImageEffectDescriptor& effect);
/// The page with every group and parameter.
void defineControls(OFX::ParamSetDescriptor& params);

}  // namespace vl::catalogue

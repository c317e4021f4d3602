// The instance's part in the looks library: the look lists and look files.
#include "plugin/VLEffect.h"

namespace vl {

// TODO(looks library): until these exist the look lists keep the catalogue's single option, the previous and next
// buttons move nothing, and no look file is read or written.

void VLEffect::refreshPresets() {}

void VLEffect::loadNextPreset() {}

void VLEffect::loadPreviousPreset() {}

bool VLEffect::loadProfile(const std::string&) { return false; }

bool VLEffect::saveProfile(const std::string&) { return false; }

}  // namespace vl

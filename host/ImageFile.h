// Image files: EXR and PNG through their own libraries, and any other format that OpenImageIO knows through a module
// that is loaded only when one is asked for. Code values pass unchanged: no colour conversion takes place.
#pragma once

#include <filesystem>

#include "host/Frame.h"

namespace vl::host {

/// Grey is spread over R, G and B; a missing alpha is 1. `format`, where given, receives what the file holds: RGB or
/// RGBA, and the depth of its samples. Throws when the file cannot be read.
Frame readImage(const std::filesystem::path& path, ClipFormat* format = nullptr);

/// The extension chooses the file format. The file gets the channels of `format`, alpha only where the file format
/// has it, and its depth where the file format holds that; otherwise the first deeper one that holds every value of
/// it (float for an EXR of whole numbers), or else the deepest there is. `floats` asks for floats instead, where the
/// file format holds them. Returns what the file got; throws when the file cannot be written.
ClipFormat writeImage(const std::filesystem::path& path, const Frame& frame, const ClipFormat& format = {},
                      bool floats = false);

}  // namespace vl::host

// Image files in any format OpenImageIO knows. Code values pass unchanged: no colour conversion takes place.
#pragma once

#include <filesystem>

#include "host/Frame.h"

namespace vl::host {

/// Grey is spread over R, G and B; a missing alpha is 1. Throws when the file cannot be read.
Frame readImage(const std::filesystem::path& path);

/// The extension chooses the format, which gets the deepest pixels it can hold. Throws when the file cannot be written.
void writeImage(const std::filesystem::path& path, const Frame& frame);

}  // namespace vl::host

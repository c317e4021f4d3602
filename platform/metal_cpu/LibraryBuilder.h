// Builds a Metal program text into a shared library of native code, through clang++ and the prelude, and keeps the
// result in a cache keyed by the text's hash.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vl::metal_cpu {

struct LibraryBuild {
    std::filesystem::path library;  ///< Empty on failure.
    std::string error;              ///< The compiler's account of a failure.
};

/// The folder of compiled libraries: VL_METAL_CACHE_DIR, else the user's cache folder.
std::filesystem::path cacheFolder();

/// The name under which the text's library is cached.
std::string cacheKey(std::string_view source);

/// Finds the text's library in the cache, or compiles it there. Safe to call from several threads and processes.
LibraryBuild buildLibrary(std::string_view source);

}  // namespace vl::metal_cpu

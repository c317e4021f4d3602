// Turns an entry file and its headers into one text that a GPU compiler can take without any include path.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vl {

/// The entry file's extension, ".cl" or ".metal", chooses the head lines. Each quoted include is looked up beside the
/// file that names it, then in `includeFolders`, and is expanded at its first mention only. Line directives keep
/// compiler messages pointing into the source files. Throws for a file that cannot be found.
std::string assembleProgram(const std::filesystem::path& entryFile,
                            const std::vector<std::filesystem::path>& includeFolders);

}  // namespace vl

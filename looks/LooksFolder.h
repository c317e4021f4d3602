// The looks folder: look files lie directly in it, or in its sub-folders, each of which is a look pack.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vl {

inline constexpr std::string_view kLookExtension = ".vlprofile";

/// The looks folder, ending in a slash: "Documents/Vireloom Profiles/" under HOME, or "Vireloom Profiles/" under the
/// working directory when HOME is unset or empty. Each call creates the folders it names that are missing; one that
/// cannot be created is found out by the listing that follows.
std::string GetPresetsPath();

/// Byte order of names, as unsigned bytes, the shorter first on a common prefix: "Zeta" before "alpha", and
/// "Look 2.vlprofile" before "Look.vlprofile".
bool filenameLess(std::string_view a, std::string_view b);

/// Something before the extension ".vlprofile", whose case counts.
bool isLookFileName(std::string_view name);

/// One entry of a folder: not empty, without a slash, and neither "." nor "..". A name that comes from a host's stored
/// value reaches the disk only if it is one, so that no file outside the looks folder is read or written.
bool isPlainName(std::string_view name);

/// The names of the folder's sub-folders, in byte order.
std::vector<std::string> listPacks(const std::string& folder);

/// The names of the look files in the folder (symbolic links followed), in byte order.
std::vector<std::string> listLooks(const std::string& folder);

}  // namespace vl

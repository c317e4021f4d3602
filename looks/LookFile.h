// Look files: one JSON object {"name": "Vireloom", "params": {...}, "version": "1.6"} with the extension ".vlprofile".
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

/// The text of a look file that holds these settings: keys in byte order, a four-space indent, characters beyond
/// ASCII as UTF-8, and no final newline. Throws nlohmann::json::type_error for a string that is not UTF-8.
std::string lookFileText(const nlohmann::json& params);

/// The "params" of the look file, or nothing when the file cannot be read, its first JSON value does not parse (text
/// after it is ignored), or that value has no member "params".
std::optional<nlohmann::json> readLookParams(const std::string& path);

/// Makes the file hold exactly the text, by way of a temporary file in its folder that replaces it once the whole
/// text is on the disk. False when that fails, with an earlier file as it was. A symbolic link is written through.
bool writeWholeFile(const std::string& path, std::string_view text);

}  // namespace vl

// What the plug-in asks of the user's desktop: message boxes, file choosers, the clipboard and the looks folder. The
// host offers an effect none of these. Everything here blocks the calling action until it is done.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vl {

enum class FileDialogMode { Open = 0, Save = 1 };

/// A modal message box; returns when the user dismisses it.
void ShowDialog(const std::string& message);

/// A file chooser. `types` are extensions, with or without their leading full stop. The chosen path, or empty when the
/// user cancels or no chooser can be shown.
std::string OpenFileDialog(const std::vector<std::string>& types, FileDialogMode mode,
                           const std::string& defaultLocation, const std::string& defaultName,
                           const std::string& prompt);

void setClipboardText(const std::string& text);
/// The clipboard's text as one JSON document, or null when it is not JSON.
nlohmann::json getClipboardJson();

/// The looks folder, ending in a slash.
std::string GetPresetsPath();

}  // namespace vl

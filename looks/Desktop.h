// What the plug-in asks of the user's desktop: message boxes, file choosers and the clipboard. The host offers an
// effect none of these. Everything here blocks the calling action until it is done.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vl {

enum class FileDialogMode { Open = 0, Save = 1 };

// Each throws std::runtime_error when the desktop's program for it is missing or fails, or does not finish in time.

/// A modal message box; returns when the user dismisses it.
void ShowDialog(const std::string& message);

/// A file chooser. `types` are extensions, with or without their leading full stop; they narrow only what can be
/// opened. The chosen path, or empty when the user cancels.
std::string OpenFileDialog(const std::vector<std::string>& types, FileDialogMode mode,
                           const std::string& defaultLocation, const std::string& defaultName,
                           const std::string& prompt);

/// Every byte of the text, as it is.
void setClipboardText(const std::string& text);
std::string getClipboardText();
/// The clipboard's text read by parseClipboardText.
nlohmann::json getClipboardJson();

/// The text as one JSON document, or null when it is not one (prose, nothing, or more than one document). A number that
/// no double can hold throws nlohmann::json's out-of-range error.
inline nlohmann::json parseClipboardText(const std::string& text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error&) {
        return nullptr;
    }
}

}  // namespace vl

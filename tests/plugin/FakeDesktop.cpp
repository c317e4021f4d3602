/*
 * Answers the plug-in's desktop calls from the shared `desktop`, where the test puts replies
 * beforehand and afterwards finds what was shown, asked and copied.
 */
#include "tests/plugin/FakeDesktop.h"

#include <stdexcept>

namespace vl {

using test::desktop;

void ShowDialog(const std::string& message) {
    // Thrown before the message is stored, so `messages` holds only boxes that were shown.
    if (desktop.messagesFail) throw std::runtime_error("no message box");
    desktop.messages.push_back(message);
}

std::string OpenFileDialog(const std::vector<std::string>& types, FileDialogMode mode,
                           const std::string& defaultLocation, const std::string& defaultName,
                           const std::string& prompt) {
    desktop.choosers.push_back({types, mode, defaultLocation, defaultName, prompt});
    return desktop.chosenFile;
}

void setClipboardText(const std::string& text) { desktop.copied = text; }

nlohmann::json getClipboardJson() {
    return desktop.clipboardText ? parseClipboardText(*desktop.clipboardText) : desktop.clipboard;
}

}  // namespace vl

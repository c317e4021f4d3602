/*
 * Forwards the plug-in's message box, file chooser and clipboard calls to one helper object,
 * picked at compile time for the platform and shared by them all.
 */
#include "looks/Desktop.h"

#include "looks/DesktopHelpers.h"

namespace vl {

DesktopHelpers& systemDesktop() {
#ifdef __APPLE__
    // Built on the first call and then kept, with its default time limits; initialising a local
    // static is thread-safe.
    static const std::unique_ptr<DesktopHelpers> helpers = macDesktop();
#else
    static const std::unique_ptr<DesktopHelpers> helpers = linuxDesktop();
#endif
    return *helpers;
}

// Only one leading stop goes: ".cube" gives "cube", while "tar.gz" stays whole.
std::string bareExtension(const std::string& type) { return type.starts_with('.') ? type.substr(1) : type; }

void ShowDialog(const std::string& message) { systemDesktop().showMessage(message); }

std::string OpenFileDialog(const std::vector<std::string>& types, FileDialogMode mode,
                           const std::string& defaultLocation, const std::string& defaultName,
                           const std::string& prompt) {
    return systemDesktop().chooseFile(types, mode, defaultLocation, defaultName, prompt);
}

void setClipboardText(const std::string& text) { systemDesktop().copy(text); }

std::string getClipboardText() { return systemDesktop().paste(); }

nlohmann::json getClipboardJson() { return parseClipboardText(getClipboardText()); }

}  // namespace vl

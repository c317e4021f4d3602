#include "looks/Desktop.h"

#include "platform/Log.h"

namespace vl {

// TODO(looks library): the desktop's own message box, chooser and clipboard, and the looks folder. Until then a
// chooser is always cancelled, the clipboard is empty and keeps nothing, and messages go to the log.

void ShowDialog(const std::string& message) { log("%s\n", message.c_str()); }

std::string OpenFileDialog(const std::vector<std::string>&, FileDialogMode, const std::string&, const std::string&,
                           const std::string&) {
    return {};
}

void setClipboardText(const std::string&) {}

nlohmann::json getClipboardJson() { return nullptr; }

std::string GetPresetsPath() { return {}; }

}  // namespace vl

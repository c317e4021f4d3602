// The desktop's own programs behind the message box, the file chooser and the clipboard: osascript, pbcopy and
// pbpaste on macOS; zenity, with xclip or wl-clipboard, on Linux. Each runs as a child process, never through a shell.
#pragma once

#include <chrono>
#include <memory>

#include "looks/Desktop.h"

namespace vl {

/// How long each kind of program may take before it is taken to hang.
struct HelperLimits {
    std::chrono::milliseconds clipboard{10'000};
    /// The user's answer.
    std::chrono::milliseconds dialog{std::chrono::minutes(30)};
};

class DesktopHelpers {
public:
    virtual ~DesktopHelpers() = default;
    virtual void showMessage(const std::string& message) = 0;
    virtual std::string chooseFile(const std::vector<std::string>& types, FileDialogMode mode,
                                   const std::string& location, const std::string& name, const std::string& prompt) = 0;
    virtual void copy(const std::string& text) = 0;
    virtual std::string paste() = 0;
};

std::unique_ptr<DesktopHelpers> macDesktop(HelperLimits limits = {});
/// Under Wayland wl-copy and wl-paste where they are installed, else xclip.
std::unique_ptr<DesktopHelpers> linuxDesktop(HelperLimits limits = {});

/// The helpers of the system the plug-in was built for.
DesktopHelpers& systemDesktop();

/// The text without its extension's leading full stop.
std::string bareExtension(const std::string& type);

}  // namespace vl

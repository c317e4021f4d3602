// On Linux: zenity's dialogs, and the clipboard through wl-clipboard under Wayland or xclip under X.
#include <cstdlib>
#include <stdexcept>

#include "looks/DesktopHelpers.h"
#include "platform/ChildProcess.h"

namespace vl {
namespace {

struct ClipboardPrograms {
    std::vector<std::string> copy, paste;
};

/// Chosen afresh for every transfer, since the user may install one while the host runs.
ClipboardPrograms clipboardPrograms() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland && isOnPath("wl-copy") && isOnPath("wl-paste")) {
        return {{"wl-copy"}, {"wl-paste", "--no-newline"}};
    }
    if (isOnPath("xclip"))
        return {{"xclip", "-selection", "clipboard", "-in"}, {"xclip", "-selection", "clipboard", "-out"}};
    throw std::runtime_error("Failed to open a clipboard program: install xclip, or wl-clipboard under Wayland");
}

std::string asFolder(const std::string& location) { return location.ends_with('/') ? location : location + "/"; }

class LinuxDesktop : public DesktopHelpers {
public:
    explicit LinuxDesktop(HelperLimits limits) : _limits(limits) {}

    // Without markup, the message is shown exactly as it is.
    void showMessage(const std::string& message) override {
        runChild({.arguments = {"zenity", "--info", "--title=Vireloom", "--no-markup", "--text=" + message},
                  .limit = _limits.dialog});
    }

    // A cancelled chooser prints nothing.
    std::string chooseFile(const std::vector<std::string>& types, FileDialogMode mode, const std::string& location,
                           const std::string& name, const std::string& prompt) override {
        std::vector<std::string> arguments{"zenity", "--file-selection"};
        if (!prompt.empty()) arguments.push_back("--title=" + prompt);
        if (mode == FileDialogMode::Open) {
            if (!location.empty()) arguments.push_back("--filename=" + asFolder(location));
            if (!types.empty()) {
                std::string patterns;
                for (const std::string& type : types)
                    patterns += (patterns.empty() ? "*." : " *.") + bareExtension(type);
                arguments.push_back("--file-filter=" + patterns);
            }
        } else {
            arguments.insert(arguments.end(), {"--save", "--confirm-overwrite"});
            const std::string suggested = (location.empty() ? "" : asFolder(location)) + name;
            if (!suggested.empty()) arguments.push_back("--filename=" + suggested);
        }
        std::string path = runChild({.arguments = arguments, .captureOutput = true, .limit = _limits.dialog}).output;
        if (path.ends_with('\n')) path.pop_back();
        return path;
    }

    // xclip and wl-copy stay behind to serve the clipboard; the program started here ends once it has the text.
    void copy(const std::string& text) override {
        const ClipboardPrograms programs = clipboardPrograms();
        const ChildOutcome outcome = runChild({.arguments = programs.copy, .input = text, .limit = _limits.clipboard});
        if (!outcome.tookAllInput || outcome.exitStatus != 0) {
            throw std::runtime_error(programs.copy[0] + " could not take the text (exit status " +
                                     std::to_string(outcome.exitStatus) + ")");
        }
    }

    // An empty clipboard makes both programs fail; that pastes nothing.
    std::string paste() override {
        return runChild({.arguments = clipboardPrograms().paste, .captureOutput = true, .limit = _limits.clipboard})
            .output;
    }

private:
    HelperLimits _limits;
};

}  // namespace

std::unique_ptr<DesktopHelpers> linuxDesktop(HelperLimits limits) { return std::make_unique<LinuxDesktop>(limits); }

}  // namespace vl

// On macOS: AppleScript's dialogs through osascript, and the pasteboard through pbcopy and pbpaste.
#include "looks/DesktopHelpers.h"
#include "platform/ChildProcess.h"

namespace vl {
namespace {

/// Shown and returned exactly, whatever quotes, apostrophes or backslashes the text holds.
std::string appleScriptString(const std::string& text) {
    // Builds an AppleScript literal, quotes included: the text a"b\c becomes "a\"b\\c".
    std::string literal = "\"";
    for (const char c : text) {
        // An unescaped quote would end the literal early and let the rest of the text run as
        // script.
        if (c == '\\' || c == '"') literal += '\\';
        literal += c;
    }
    return literal + "\"";
}

// Assembles a two-line script, adding a clause only for each value that is given. Every piece of
// caller text passes through appleScriptString, which a new clause must do too.
std::string chooserScript(const std::vector<std::string>& types, FileDialogMode mode, const std::string& location,
                          const std::string& name, const std::string& prompt) {
    const bool open = mode == FileDialogMode::Open;
    std::string script = open ? "set theFile to choose file" : "set theFile to choose file name";
    if (!location.empty()) script += " default location POSIX file " + appleScriptString(location);
    if (open && !types.empty()) {
        script += " of type {";
        // The types ".cube" and "png" give {"cube", "png"}.
        for (size_t i = 0; i < types.size(); ++i)
            script += (i ? ", " : "") + appleScriptString(bareExtension(types[i]));
        script += "}";
    }
    // A default name belongs to "choose file name" alone; "choose file" has no such parameter.
    if (!open && !name.empty()) script += " default name " + appleScriptString(name);
    if (!prompt.empty()) script += " with prompt " + appleScriptString(prompt);
    // osascript prints the value of the last statement, here the path with slashes. Cancelling
    // raises an error in the first line, so this one is not reached.
    return script + "\nPOSIX path of theFile";
}

class MacDesktop : public DesktopHelpers {
public:
    explicit MacDesktop(HelperLimits limits) : _limits(limits) {}

    // The script's answer and exit status tell nothing that matters here.
    void showMessage(const std::string& message) override {
        const std::string script = "display dialog " + appleScriptString(message) +
                                   " buttons {\"OK\"} default button 1 with title \"Vireloom\"";
        runChild({.arguments = {"osascript", "-e", script}, .limit = _limits.dialog});
    }

    // A cancelled chooser prints nothing.
    std::string chooseFile(const std::vector<std::string>& types, FileDialogMode mode, const std::string& location,
                           const std::string& name, const std::string& prompt) override {
        std::string path =
            runChild({.arguments = {"osascript", "-e", chooserScript(types, mode, location, name, prompt)},
                      .captureOutput = true,
                      .limit = _limits.dialog})
                .output;
        // osascript ends its output with one newline. Just that one is removed, so a file name
        // that itself ends in a newline survives.
        if (path.ends_with('\n')) path.pop_back();
        return path;
    }

    void copy(const std::string& text) override {
        // The text goes in through standard input, so it needs no escaping, unlike the dialogs'
        // texts.
        if (!runChild({.arguments = {"pbcopy"}, .input = text, .limit = _limits.clipboard}).tookAllInput) {
            throw std::runtime_error("pbcopy stopped before it had taken the whole text");
        }
    }

    std::string paste() override {
        // Nothing is trimmed, unlike in chooseFile: a final newline here is part of the copied
        // text.
        return runChild({.arguments = {"pbpaste"}, .captureOutput = true, .limit = _limits.clipboard}).output;
    }

private:
    HelperLimits _limits;
};

}  // namespace

std::unique_ptr<DesktopHelpers> macDesktop(HelperLimits limits) { return std::make_unique<MacDesktop>(limits); }

}  // namespace vl

// The desktop of the linked plug-in: a clipboard, message boxes and file choosers that the test reads and answers.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "looks/Desktop.h"

namespace vl::test {

struct FileChooser {
    std::vector<std::string> types;
    FileDialogMode mode;
    std::string location, name, prompt;

    bool operator==(const FileChooser&) const = default;
};

struct FakeDesktop {
    nlohmann::json clipboard;                  ///< What a paste reads; a copy leaves its text in `copied`.
    std::optional<std::string> clipboardText;  ///< When set, what a paste reads instead, as the desktop's text.
    std::string copied;
    std::string chosenFile;  ///< Every chooser's answer; empty is a cancel.
    std::vector<FileChooser> choosers;
    std::vector<std::string> messages;
    bool messagesFail = false;  ///< As when the message box cannot be started.
};

/// Fresh for every test.
inline FakeDesktop desktop;

}  // namespace vl::test

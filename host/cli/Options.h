// The command line of vireloom-host: its commands, their options and their help texts.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Sequence.h"

namespace vl::host::cli {

/// A mistake in the command line; the program answers with the usage of the command.
struct UsageError : std::runtime_error {
    UsageError(const std::string& text, std::string command = "")
        : std::runtime_error(text), command(std::move(command)) {}
    std::string command;
};

struct Options {
    std::string command;  ///< Empty where only --help or --version was asked for.
    std::vector<std::string> files;
    std::string path;
    std::string plugin;
    std::string context;
    std::vector<std::pair<std::string, std::string>> settings;
    std::optional<double> time;
    std::optional<FrameRange> frames;
    std::optional<bool> openCL;  ///< Unset: OpenCL where the plug-in offers it.
    int instances = 1;
    bool floats = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

/// Throws UsageError for anything that the command does not take.
Options parseOptions(const std::vector<std::string>& words);

/// The program's usage for an empty command, otherwise the command's.
std::string usage(const std::string& command);

/// How many file names the command takes.
size_t fileCount(const std::string& command);

}  // namespace vl::host::cli

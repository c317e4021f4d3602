// Runs a helper program of the desktop as a child process, directly and never through a shell, with pipes to its
// standard input and output.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

struct ChildProgram {
    /// The program, looked up on PATH, then its arguments, each passed on exactly.
    std::vector<std::string> arguments;
    /// Written to its standard input, which then closes. Without it the program reads an empty input.
    std::optional<std::string> input{};
    /// Whether its standard output comes back; otherwise it goes nowhere, as its standard error always does.
    bool captureOutput = false;
    /// How long it may take, from its start to its end.
    std::chrono::milliseconds limit{10'000};
};

struct ChildOutcome {
    std::string output;
    /// False when it ended, or closed its input, before reading all of it.
    bool tookAllInput = true;
    /// As a shell reports it: the exit status, or 128 plus the signal that ended it; -1 when unknown.
    int exitStatus = -1;
};

/// Waits until the program has ended. Throws std::runtime_error "Failed to open " and the program's name when it cannot
/// be started, and one that names the limit when it runs longer; it and its own children are then killed. A program
/// that stops reading its input never raises SIGPIPE in the caller.
ChildOutcome runChild(const ChildProgram& program);

/// Whether a program of that name is on PATH and executable.
bool isOnPath(std::string_view program);

}  // namespace vl

// Programs put on PATH in place of the desktop's, which record how they were called.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vl::test {

/// A folder of stand-ins at the head of PATH while it lives.
class StandIns {
public:
    /// `alone`: the folder is the whole of PATH, so that no other program of the system can be found.
    explicit StandIns(bool alone = true);
    ~StandIns();

    /// A program that keeps its arguments and its input, prints `answer` and exits with `status`. `before` is shell
    /// text that it runs first.
    void add(const std::string& name, const std::string& answer = "", int status = 0, const std::string& before = "");

    /// What the program was last called with; empty if it never was.
    std::vector<std::string> arguments(const std::string& name) const;
    std::string input(const std::string& name) const;
    bool ran(const std::string& name) const;

    const std::filesystem::path& folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    std::string _path;
};

}  // namespace vl::test

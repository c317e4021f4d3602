/*
 * Puts small shell scripts on PATH that log how they were called, and reads those logs back. Each
 * script NAME has its answer in NAME.answer and leaves NAME.arguments and NAME.input when it runs.
 * PATH changes for the whole process and the children it starts, until the destructor restores the
 * saved text.
 */
#include "tests/support/StandIns.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/TestSupport.h"

namespace vl::test {

// The folder is the running test's scratch folder, so a later call of scratchFolder in the same
// test empties it, scripts included.
StandIns::StandIns(bool alone) : _folder(scratchFolder()), _path(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", (alone ? _folder.string() : _folder.string() + ":" + _path).c_str(), 1);
}

StandIns::~StandIns() { setenv("PATH", _path.c_str(), 1); }

void StandIns::add(const std::string& name, const std::string& answer, int status, const std::string& before) {
    const std::filesystem::path base = _folder / name;
    std::ofstream(base.string() + ".answer", std::ios::binary) << answer;
    // Absolute paths: PATH holds only the stand-ins.
    std::ofstream script(base);
    // Each argument is closed by a null, so spaces and line breaks in it survive. Even without
    // arguments the redirection creates the file, which is how ran knows of the call. Input is
    // read to its end before the answer is printed.
    script << "#!/bin/sh\n"
           << before << "\n"
           << "for word in \"$@\"; do printf '%s\\0' \"$word\"; done > '" << base.string() << ".arguments'\n"
           << "/bin/cat > '" << base.string() << ".input'\n"
           << "/bin/cat '" << base.string() << ".answer'\n"
           << "exit " << status << "\n";
    // Closing writes out the text; Linux also refuses to execute a file that is still open for
    // writing.
    script.close();
    chmod(base.c_str(), 0755);
}

std::vector<std::string> StandIns::arguments(const std::string& name) const {
    std::vector<std::string> words;
    if (!ran(name)) return words;
    const std::string text = readText(_folder / (name + ".arguments"));
    // Each null closes a word: "a", null, "b c", null gives "a" and "b c", and an empty argument
    // stays an empty word.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\0', start);
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::string StandIns::input(const std::string& name) const { return readText(_folder / (name + ".input")); }

bool StandIns::ran(const std::string& name) const { return std::filesystem::exists(_folder / (name + ".arguments")); }

}  // namespace vl::test

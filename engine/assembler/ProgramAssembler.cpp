/*
 * Expands an entry file depth first into a single string. emit copies lines and calls itself at
 * each quoted include, with locate choosing the file, while the Assembly carries the growing text
 * and the set of files already taken through the whole recursion.
 */
#include "engine/assembler/ProgramAssembler.h"

#include <fstream>
#include <set>
#include <stdexcept>

namespace vl {
namespace {

namespace fs = std::filesystem;

struct Assembly {
    const std::vector<fs::path>& includeFolders;
    std::string text;
    std::set<fs::path> emitted{};

    fs::path locate(const std::string& name, const fs::path& includer) const {
        if (const fs::path beside = includer.parent_path() / name; fs::exists(beside)) return beside;
        for (const fs::path& folder : includeFolders) {
            if (fs::exists(folder / name)) return folder / name;
        }
        throw std::runtime_error(includer.string() + ": cannot find \"" + name + "\"");
    }

    void emit(const fs::path& path) {
        std::ifstream file(path);
        if (!file) throw std::runtime_error("cannot read " + path.string());
        // The canonical path makes a header reached by two routes count once. It is recorded
        // before any line is read, so headers that include each other do not recurse forever.
        if (!emitted.insert(fs::canonical(path)).second) return;

        // Matches only at the very start of a line; anything else, angle-bracket includes among
        // them, is copied as text.
        constexpr std::string_view kInclude = "#include \"";
        bool resuming = true;
        int number = 0;
        for (std::string line; std::getline(file, line);) {
            ++number;
            if (line.starts_with(kInclude)) {
                const size_t end = line.find('"', kInclude.size());
                emit(locate(line.substr(kInclude.size(), end - kInclude.size()), path));
                resuming = true;
                continue;
            }
            if (resuming) text += "#line " + std::to_string(number) + " \"" + path.filename().string() + "\"\n";
            resuming = false;
            text += line + '\n';
        }
    }
};

}  // namespace

std::string assembleProgram(const fs::path& entryFile, const std::vector<fs::path>& includeFolders) {
    const bool metal = entryFile.extension() == ".metal";
    Assembly assembly{includeFolders, metal ? "#include <metal_stdlib>\nusing namespace metal;\n#define KERNEL_METAL\n"
                                            : "#define KERNEL_OPENCL\n"};
    assembly.emit(entryFile);
    return assembly.text;
}

}  // namespace vl

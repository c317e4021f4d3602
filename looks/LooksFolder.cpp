/*
 * Finds the looks folder and lists the packs and look files in it. Both listings go through one
 * helper, which walks a folder, keeps the entries that pass a test and sorts their names by bytes.
 * Failures of the file system are not thrown: they shorten or empty a list, so callers need no
 * handler for them.
 */
#include "looks/LooksFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/Log.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

/// Creates one folder, leaving an existing one alone.
void makeFolder(const std::string& path) { ::mkdir(path.c_str(), 0755); }

/// The names of the folder's entries that pass the test, in byte order. A folder that cannot be listed has none: the
/// lists it fills stay empty and the panel stays usable.
std::vector<std::string> namesIn(const std::string& folder,
                                 const std::function<bool(const fs::directory_entry&)>& test) {
    std::vector<std::string> names;
    std::error_code error;
    // The error-code overloads keep a failing folder from throwing. A failed increment also ends
    // the loop, so the error has to be looked at afterwards.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (test(*entry)) names.push_back(entry->path().filename().string());
    }
    if (error) {
        log("Cannot list the looks in %s: %s\n", folder.c_str(), error.message().c_str());
        // Names gathered before the failure are dropped, so a list is either complete or empty.
        return {};
    }
    std::ranges::sort(names, filenameLess);
    return names;
}

}  // namespace

std::string GetPresetsPath() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        makeFolder("Vireloom Profiles");
        return "Vireloom Profiles/";
    }
    const std::string documents = std::string(home) + "/Documents";
    // mkdir creates one level at a time, so the parent has to come first.
    makeFolder(documents);
    makeFolder(documents + "/Vireloom Profiles");
    return documents + "/Vireloom Profiles/";
}

bool filenameLess(std::string_view a, std::string_view b) {
    // Where char is signed, the bytes of a UTF-8 "é" would be negative and sort before "a".
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    return std::ranges::lexicographical_compare(a, b, std::less{}, byte, byte);
}

bool isLookFileName(std::string_view name) {
    // The strict comparison turns away a file named just ".vlprofile".
    return name.size() > kLookExtension.size() && name.ends_with(kLookExtension);
}

bool isPlainName(std::string_view name) {
    // A NUL would cut the name short once it is passed on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::vector<std::string> listPacks(const std::string& folder) {
    return namesIn(folder, [](const fs::directory_entry& entry) {
        std::error_code error;
        // An entry whose type cannot be determined gives false here and is left out.
        return entry.is_directory(error);
    });
}

std::vector<std::string> listLooks(const std::string& folder) {
    return namesIn(folder, [](const fs::directory_entry& entry) {
        std::error_code error;
        return isLookFileName(entry.path().filename().native()) && entry.is_regular_file(error);
    });
}

}  // namespace vl

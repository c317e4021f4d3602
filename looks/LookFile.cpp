#include "looks/LookFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace vl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool writeAll(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(file, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

/// Where the text goes: the file itself, or the one that a symbolic link names.
std::optional<fs::path> targetOf(const fs::path& path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    fs::path target = fs::canonical(path, error);
    if (error) return std::nullopt;
    return target;
}

/// A new file beside the target, made with the permissions that a new file gets, or -1.
int createTemporary(const fs::path& target, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A leading dot and no look extension keep it out of the look lists.
        temporary = target;
        temporary.replace_filename("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                   std::to_string(attempt) + ".tmp");
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST) return file;
    }
    return -1;
}

}  // namespace

std::string lookFileText(const json& params) {
    const json look{{"name", "Vireloom"}, {"version", "1.6"}, {"params", params}};
    return look.dump(4, ' ', false, json::error_handler_t::strict);
}

std::optional<json> readLookParams(const std::string& path) {
    json look;
    try {
        std::ifstream stream(path, std::ios::binary);
        if (!stream) return std::nullopt;
        // Unlike parse, this reads the first JSON value and leaves what follows it.
        stream >> look;
    } catch (const std::exception& error) {
        // The JSON library's errors, and a read that fails, as that of a folder does.
        log("Cannot read the look %s: %s\n", path.c_str(), error.what());
        return std::nullopt;
    }
    if (!look.is_object() || !look.contains("params")) return std::nullopt;
    return std::move(look["params"]);
}

bool writeWholeFile(const std::string& path, std::string_view text) {
    const std::optional<fs::path> target = targetOf(path);
    fs::path temporary;
    const int file = target ? createTemporary(*target, temporary) : -1;
    if (file < 0) {
        log("Cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // A file that is replaced keeps its permissions.
    struct stat existing {};
    bool written = (::stat(target->c_str(), &existing) != 0 || ::fchmod(file, existing.st_mode & 07777) == 0) &&
                   writeAll(file, text) && ::fsync(file) == 0;
    written = ::close(file) == 0 && written;
    written = written && ::rename(temporary.c_str(), target->c_str()) == 0;
    if (!written) {
        log("Cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
    }
    return written;
}

}  // namespace vl

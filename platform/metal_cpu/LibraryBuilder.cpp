/*
 * Turns a program's source text into a shared library on disk and answers repeat requests from a
 * cache folder. buildLibrary hashes the text together with what shapes its compilation, and
 * returns at once if a library of that name exists. Otherwise compile writes its inputs to a
 * scratch folder, runs the compiler as a preprocessor, passes the result through rewriteProgram
 * and runs the compiler again. Only a finished library is renamed into the cache. Failures come
 * back as text in LibraryBuild.
 */
#include "platform/metal_cpu/LibraryBuilder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/metal_cpu/Prelude.h"
#include "platform/metal_cpu/ProgramRewriter.h"

extern char** environ;

namespace vl::metal_cpu {
namespace {

namespace fs = std::filesystem;

// An empty variable counts as unset. The value becomes a single argv entry, so it can name a
// program or path but not carry flags.
std::string compiler() {
    const char* chosen = std::getenv("VL_METAL_CXX");
    return chosen && *chosen ? chosen : VL_METAL_DEFAULT_CXX;
}

// Without -ffast-math, which would fold isnan to false; the programs' edge cases rely on it. For the host's processor,
// which lets the compiler contract a multiply and an add into one rounding where PoCL does, so that both give the same
// bits (grain seeds itself with the bits of a pixel's colour).
const std::vector<std::string> kPreprocess{"-E", "-x", "c++", "-std=c++17", "-nostdinc", "-nostdinc++"};
// cacheKey hashes these flags, so changing one leads to newly built libraries. Attributes such as
// [[buffer(8)]] stay in the rewritten text, hence -Wno-unknown-attributes. Hidden visibility
// leaves the table that the rewriter marks as default to be exported.
const std::vector<std::string> kCompile{"-x",
                                        "c++",
                                        "-std=c++17",
                                        "-O2",
                                        "-march=native",
                                        "-fPIC",
                                        "-shared",
                                        "-fno-exceptions",
                                        "-fno-rtti",
                                        "-fvisibility=hidden",
                                        "-Wno-unknown-attributes",
                                        "-Wno-unused-value",
                                        "-Werror=infinite-recursion"};

// An exitCode of -1 means that the program did not start or did not exit normally, for example
// because a signal ended it.
struct Process {
    int exitCode;
    std::string output;
};

/// Runs a program directly, without a shell, and collects what it writes to standard error.
Process run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps both ends out of children that other threads start meanwhile; a stray
    // copy of the writing end would delay the end of input below. The copy that dup2 makes on
    // standard error stays open in the child.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {-1, "cannot make a pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its writing end, or the read loop would never see the end of the pipe.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return {-1, "cannot run " + arguments[0] + ": " + std::strerror(spawned)};
    }
    std::string output;
    char chunk[4096];
    // Drained before waitpid, since a child with more to say than the pipe holds would block and
    // never exit.
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) output.append(chunk, n);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

void writeFile(const fs::path& path, std::string_view text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    // The flush brings out errors of buffered writes too. buildLibrary turns the exception into an
    // error text.
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Messages name the scratch folder's files; the program is better known by its own names.
std::string tidy(std::string output, const fs::path& folder) {
    const std::string prefix = folder.string() + "/";
    for (size_t at; (at = output.find(prefix)) != std::string::npos;) output.erase(at, prefix.size());
    return output;
}

// Passing an earlier result as `hash` continues it, as if the texts were joined. The product wraps
// modulo 2^64.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = 14695981039346656037ull) {
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

/// The processor's name and features: a library built for one processor may not run on another.
std::string processor() {
    // Reading stops at the first blank line, which ends the first processor's entry.
    std::ifstream info("/proc/cpuinfo");
    std::string identity;
    for (std::string line; std::getline(info, line) && !line.empty();) {
        if (line.starts_with("model name") || line.starts_with("flags")) identity += line + "\n";
    }
    return identity;
}

/// A scratch folder of its own for each build, so that builds of one text in several threads or processes never meet.
fs::path scratchFolder(const std::string& key) {
    static std::atomic<int> serial = 0;
    std::ostringstream name;
    name << "build-" << key << "-" << getpid() << "-" << std::this_thread::get_id() << "-" << serial++;
    // Inside the cache folder, so that the final rename stays on one file system.
    return cacheFolder() / name.str();
}

LibraryBuild compile(std::string_view source, const std::string& key, const fs::path& target) {
    const fs::path folder = scratchFolder(key);
    fs::create_directories(folder / "include");
    writeFile(folder / "include" / "metal_stdlib", kMetalStdlib);
    writeFile(folder / "vl_metal_prelude.h", kPrelude);
    writeFile(folder / "vl_metal_abi.h", kAbi);
    writeFile(folder / "program.metal", source);

    const auto fail = [&](std::string error) {
        fs::remove_all(folder);
        return LibraryBuild{{}, std::move(error)};
    };
    std::vector<std::string> preprocess{compiler()};
    preprocess.insert(preprocess.end(), kPreprocess.begin(), kPreprocess.end());
    // With the standard include paths switched off, <metal_stdlib> resolves to the copy written
    // above.
    preprocess.insert(preprocess.end(), {"-isystem", (folder / "include").string(), (folder / "program.metal").string(),
                                         "-o", (folder / "program.ii").string()});
    if (const Process p = run(preprocess); p.exitCode != 0) return fail(tidy(p.output, folder));

    const RewrittenProgram program = rewriteProgram(readFile(folder / "program.ii"));
    if (!program.errors.empty()) {
        std::string errors;
        for (const std::string& e : program.errors) errors += tidy(e, folder) + "\n";
        return fail(errors);
    }
    // Macros are already expanded here, so the prelude joins only in the second run, through
    // -include.
    writeFile(folder / "program.cpp", program.text);

    std::vector<std::string> build{compiler()};
    build.insert(build.end(), kCompile.begin(), kCompile.end());
    build.insert(build.end(), {"-include", (folder / "vl_metal_prelude.h").string(), (folder / "program.cpp").string(),
                               "-o", (folder / "library.so").string(), "-lm"});
    if (const Process p = run(build); p.exitCode != 0) return fail(tidy(p.output, folder));

    std::error_code failure;
    // If another build of the same text got here first, its file is replaced by this one.
    fs::rename(folder / "library.so", target, failure);  // Atomic: a reader sees the whole library or none.
    fs::remove_all(folder);
    if (failure) return {{}, "cannot store " + target.string() + ": " + failure.message()};
    return {target, {}};
}

}  // namespace

// Variables that are unset or empty are passed over; with none of the three set, the system's
// temporary folder serves.
fs::path cacheFolder() {
    if (const char* chosen = std::getenv("VL_METAL_CACHE_DIR"); chosen && *chosen) return chosen;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return fs::path(cache) / "vireloom-metal";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "vireloom-metal";
    return fs::temp_directory_path() / "vireloom-metal";
}

std::string cacheKey(std::string_view source) {
    std::uint64_t hash = fnv1a(kPrelude);
    hash = fnv1a(kMetalStdlib, hash);
    hash = fnv1a(kAbi, hash);
    hash = fnv1a(kRewriterSource, hash);
    hash = fnv1a(compiler(), hash);
    static const std::string kProcessor = processor();
    hash = fnv1a(kProcessor, hash);
    for (const std::string& flag : kCompile) hash = fnv1a(flag, hash);
    hash = fnv1a(source, hash);
    // Sixteen hexadecimal digits and the closing null: a hash of 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

LibraryBuild buildLibrary(std::string_view source) {
    const std::string key = cacheKey(source);
    const fs::path target = cacheFolder() / (key + ".so");
    if (fs::exists(target)) return {target, {}};
    try {
        fs::create_directories(cacheFolder());
        return compile(source, key, target);
    } catch (const std::exception& e) {
        return {{}, e.what()};
    }
}

}  // namespace vl::metal_cpu

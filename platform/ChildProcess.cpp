#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/child/Pipes.h"

namespace vl {
namespace {

using Clock = std::chrono::steady_clock;

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : _descriptor(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(_descriptor, other._descriptor);
        return *this;
    }
    ~Descriptor() { close(); }

    int get() const { return _descriptor; }
    explicit operator bool() const { return _descriptor >= 0; }
    void close() {
        if (_descriptor >= 0) ::close(std::exchange(_descriptor, -1));
    }

private:
    int _descriptor;
};

struct Pipe {
    Descriptor read, write;
};

Pipe makePipe() {
    const auto [read, write] = child::makePipe();
    return {Descriptor(read), Descriptor(write)};
}

void setNonBlocking(const Descriptor& descriptor) {
    fcntl(descriptor.get(), F_SETFL, fcntl(descriptor.get(), F_GETFL) | O_NONBLOCK);
}

/// The child's end of one of its standard streams: a pipe's end, or /dev/null.
class StandardStreams {
public:
    StandardStreams() {
        posix_spawn_file_actions_init(&_actions);
        posix_spawnattr_init(&_attributes);
    }
    ~StandardStreams() {
        posix_spawn_file_actions_destroy(&_actions);
        posix_spawnattr_destroy(&_attributes);
    }

    void connect(int stream, const Descriptor& end) { posix_spawn_file_actions_adddup2(&_actions, end.get(), stream); }
    void discard(int stream) {
        posix_spawn_file_actions_addopen(&_actions, stream, "/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY,
                                         0);
    }

    /// The child leads a process group of its own, so that a hung one can be ended with whatever it started. It gets
    /// the default signal dispositions and an empty mask, whatever the host set for itself.
    pid_t spawn(const std::vector<std::string>& arguments) {
        short flags = POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        child::inheritOnlyStandardDescriptors(_actions, flags);
        posix_spawnattr_setpgroup(&_attributes, 0);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigmask(&_attributes, &none);
        posix_spawnattr_setsigdefault(&_attributes, &all);
        posix_spawnattr_setflags(&_attributes, flags);

        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &_actions, &_attributes, argv.data(), child::environment()) != 0) return -1;
        return pid;
    }

private:
    posix_spawn_file_actions_t _actions;
    posix_spawnattr_t _attributes;
};

int shellStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

/// Feeds the child its input and takes its output until both pipes are done or the deadline passes.
class Exchange {
public:
    Exchange(Descriptor input, Descriptor output, const std::optional<std::string>& text, ChildOutcome& outcome)
        : _input(std::move(input)), _output(std::move(output)), _text(text.value_or("")), _outcome(outcome) {
        if (_input) setNonBlocking(_input);
        if (_output) setNonBlocking(_output);
        if (_input && _text.empty()) _input.close();
    }

    /// False when the deadline passed first.
    bool run(Clock::time_point deadline) {
        while (_input || _output) {
            pollfd waits[2];
            nfds_t count = 0;
            if (_input) waits[count++] = {_input.get(), POLLOUT, 0};
            if (_output) waits[count++] = {_output.get(), POLLIN, 0};
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            const int ready = poll(waits, count, static_cast<int>(std::min<long long>(left, 1'000'000)));
            if (ready < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
            if (ready <= 0) continue;
            for (nfds_t i = 0; i < count; ++i) {
                if (waits[i].revents == 0) continue;
                if (waits[i].fd == _input.get())
                    feed();
                else if (waits[i].fd == _output.get())
                    take();
            }
        }
        return true;
    }

private:
    void feed() {
        const ssize_t written = child::writeWithoutSignal(_input.get(), _text.data() + _sent, _text.size() - _sent);
        if (written < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (written < 0) {
            _outcome.tookAllInput = false;  // Its reader has gone.
            _input.close();
            return;
        }
        _sent += static_cast<size_t>(written);
        if (_sent == _text.size()) _input.close();
    }

    void take() {
        char piece[4096];
        const ssize_t got = read(_output.get(), piece, sizeof piece);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got <= 0) {
            _output.close();
            return;
        }
        _outcome.output.append(piece, static_cast<size_t>(got));
    }

    Descriptor _input, _output;
    const std::string _text;
    size_t _sent = 0;
    ChildOutcome& _outcome;
};

/// The exit status, or nothing if the deadline passed first.
std::optional<int> waitForExit(pid_t pid, Clock::time_point deadline) {
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return shellStatus(status);
        // A host that ignores SIGCHLD has its children reaped for it.
        if (ended < 0 && errno != EINTR) return -1;
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20'000));
    }
}

void killGroup(pid_t pid) {
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::string seconds(std::chrono::milliseconds limit) {
    const double value = static_cast<double>(limit.count()) / 1000.0;
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return text;
}

}  // namespace

ChildOutcome runChild(const ChildProgram& program) {
    const std::string& name = program.arguments.at(0);
    StandardStreams streams;
    Pipe input, output;
    if (program.input) {
        input = makePipe();
        streams.connect(STDIN_FILENO, input.read);
    } else {
        streams.discard(STDIN_FILENO);
    }
    if (program.captureOutput) {
        output = makePipe();
        streams.connect(STDOUT_FILENO, output.write);
    } else {
        streams.discard(STDOUT_FILENO);
    }
    streams.discard(STDERR_FILENO);

    const Clock::time_point deadline = Clock::now() + program.limit;
    const pid_t pid = streams.spawn(program.arguments);
    if (pid < 0) throw std::runtime_error("Failed to open " + name);
    // Only the child keeps its ends, so that each pipe ends when the child's end closes.
    input.read.close();
    output.write.close();

    ChildOutcome outcome;
    Exchange exchange(std::move(input.write), std::move(output.read), program.input, outcome);
    std::optional<int> status;
    try {
        if (exchange.run(deadline)) status = waitForExit(pid, deadline);
    } catch (...) {
        killGroup(pid);
        throw;
    }
    if (!status) {
        killGroup(pid);
        throw std::runtime_error(name + " did not finish within " + seconds(program.limit) + " s");
    }
    outcome.exitStatus = *status;
    return outcome;
}

bool isOnPath(std::string_view program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string_view::npos) return access(std::string(program).c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (true) {
        const size_t end = folders.find(':');
        std::string folder(folders.substr(0, end));
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + std::string(program);
        struct stat facts {};
        if (stat(candidate.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        if (end == std::string_view::npos) return false;
        folders.remove_prefix(end + 1);
    }
}

}  // namespace vl

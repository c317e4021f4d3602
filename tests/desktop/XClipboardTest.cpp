// One real clipboard: xclip on an X server of the test's own.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "looks/Desktop.h"
#include "platform/ChildProcess.h"
#include "tests/support/TestSupport.h"

// POSIX leaves this declaration to the program; posix_spawnp needs it to hand the environment on.
extern char** environ;

namespace vl::test {
namespace {

/// Xvfb on a display that it chooses itself, so that tests running side by side never meet.
class VirtualDisplay {
public:
    // Returns once the server is ready: Xvfb then writes its display number and a newline to
    // descriptor 1, which is the pipe. An answer of "99" gives the name ":99".
    VirtualDisplay() {
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "64x64x24", nullptr};
        const int failed = posix_spawnp(&_pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end must be closed before reading, or the loop would wait
        // for ever if Xvfb ended without an answer.
        close(ends[1]);
        std::string number;
        char c = 0;
        while (!failed && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
        close(ends[0]);
        if (failed || number.empty()) throw std::runtime_error("Xvfb did not start; scripts/build installs it");
        _name = ":" + number;
    }
    // Runs only after a completed constructor, so _pid is a real child and never -1, which would
    // make kill signal every process it may. Waiting reaps the server.
    ~VirtualDisplay() {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    const std::string& name() const { return _name; }

private:
    pid_t _pid = -1;
    std::string _name;
};

TEST(XClipboard, ACopiedSectionPastesBackByteForByte) {
    ASSERT_TRUE(isOnPath("xclip")) << "scripts/build installs xclip";
    // Has to outlive the paste, since an X selection lives with its owner's connection to the
    // server.
    const VirtualDisplay display;
    setenv("DISPLAY", display.name().c_str(), 1);
    // With it set, an installed wl-clipboard would be chosen over xclip.
    unsetenv("WAYLAND_DISPLAY");

    const std::string text =
        "{\n    \"filmMode\": {\n        \"fm_blend\": 0.5,\n        \"fm_preset\": \"\xC3\xBC\"\n    }\n}";
    setClipboardText(text);
    EXPECT_EQ(getClipboardText(), text);
    EXPECT_EQ(getClipboardJson(), nlohmann::json::parse(text));
}

}  // namespace
}  // namespace vl::test

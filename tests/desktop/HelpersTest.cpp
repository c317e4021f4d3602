// The desktop's programs, as the plug-in runs them: stand-ins on PATH take their place and tell what they were given.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "looks/DesktopHelpers.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;
using namespace std::chrono_literals;

using Strings = std::vector<std::string>;

/// Holds the text across pipe buffers many times over, with bytes that a careless transfer would change.
std::string awkwardText(size_t size) {
    // The opening holds a two-byte UTF-8 letter, a backslash, both kinds of quote, a tab and
    // newlines. The filler then runs through the 95 printable ASCII characters, from space (32 +
    // 0) to tilde (32 + 94), each picked by the length so far, so that a block out of place shows
    // in a comparison. A size below the opening's own length gives the opening whole.
    std::string text = "{\n    \"curves\": \"\xC3\xBC \\\" ' \t\"\n}";
    while (text.size() < size) text += static_cast<char>(' ' + text.size() % 95);
    return text;
}

class Helpers : public testing::Test {
protected:
    StandIns standIns;
    std::unique_ptr<DesktopHelpers> mac = macDesktop({.clipboard = 5s, .dialog = 5s});
    std::unique_ptr<DesktopHelpers> linux = linuxDesktop({.clipboard = 5s, .dialog = 5s});
};

TEST_F(Helpers, TheMacClipboardIsPbcopyAndPbpasteWithEveryByteAsItIs) {
    const std::string text = awkwardText(300'000);
    standIns.add("pbcopy");
    mac->copy(text);
    EXPECT_EQ(standIns.input("pbcopy"), text);
    EXPECT_THAT(standIns.arguments("pbcopy"), IsEmpty());

    standIns.add("pbpaste", text);
    EXPECT_EQ(mac->paste(), text);
    EXPECT_THAT(standIns.arguments("pbpaste"), IsEmpty());
}

// The text becomes a quoted AppleScript string, so each double quote and each backslash in it gets
// a backslash in front: C:\temp turns into C:\\temp. Without that, a quote in a message would end
// the string early and break the statement.
TEST_F(Helpers, TheMacMessageBoxIsOneAppleScriptStatement) {
    standIns.add("osascript");
    mac->showMessage(R"(Say "hi" to C:\temp)");
    EXPECT_THAT(standIns.arguments("osascript"),
                ElementsAre("-e", R"(display dialog "Say \"hi\" to C:\\temp" buttons {"OK"} default button 1 )"
                                  R"(with title "Vireloom")"));
}

// Clauses come in a fixed order: location, then the types (Open) or the default name (Save), then
// the prompt. An empty value drops its clause, Open ignores the name and Save ignores the types.
// Types may come with or without their dot, so "cube" and ".txt" give {"cube", "txt"}. The
// apostrophe in the last case stays bare, as it has no meaning inside an AppleScript string.
TEST_F(Helpers, TheMacChooserIsATwoLineScriptWithOnlyTheClausesThatApply) {
    struct Case {
        Strings types;
        FileDialogMode mode;
        const char *location, *name, *prompt, *script;
    };
    const Case cases[] = {
        {{".vlprofile"},
         FileDialogMode::Open,
         "/Users/me/Documents/Vireloom Profiles/",
         "my_profile.vlprofile",
         "Load .vlprofile",
         R"(set theFile to choose file default location POSIX file "/Users/me/Documents/Vireloom Profiles/" )"
         R"(of type {"vlprofile"} with prompt "Load .vlprofile")"},
        {{".cube"},
         FileDialogMode::Save,
         "",
         "my_look.cube",
         "Save to .cube",
         R"(set theFile to choose file name default name "my_look.cube" with prompt "Save to .cube")"},
        {{"cube", ".txt"},
         FileDialogMode::Open,
         "",
         "unused",
         "",
         R"(set theFile to choose file of type {"cube", "txt"})"},
        {{}, FileDialogMode::Open, "", "", "", "set theFile to choose file"},
        {{".vlprofile"},
         FileDialogMode::Save,
         R"(/tmp/a "b"\)",
         "it's.vlprofile",
         "",
         R"(set theFile to choose file name default location POSIX file "/tmp/a \"b\"\\" default name "it's.vlprofile")"},
    };
    for (const Case& test : cases) {
        standIns.add("osascript");
        mac->chooseFile(test.types, test.mode, test.location, test.name, test.prompt);
        // The second line of the script makes osascript print the chosen file as a POSIX path,
        // because it prints the value of the last statement.
        EXPECT_THAT(standIns.arguments("osascript"),
                    ElementsAre("-e", std::string(test.script) + "\nPOSIX path of theFile"));
    }
}

// The message has tags, quotes and a backslash followed by the letter n, and all must arrive in
// one argument unchanged. With --no-markup zenity shows <b> as text and does not read it as Pango
// markup.
TEST_F(Helpers, TheLinuxMessageBoxIsZenityWithoutMarkup) {
    standIns.add("zenity");
    linux->showMessage("Profile saved successfully! /home/me/<b>it's</b> \"x\"\\n.vlprofile");
    EXPECT_THAT(standIns.arguments("zenity"),
                ElementsAre("--info", "--title=Vireloom", "--no-markup",
                            "--text=Profile saved successfully! /home/me/<b>it's</b> \"x\"\\n.vlprofile"));
}

// Open passes just the folder and a filter, and leaves the name out. Save passes folder and name
// as one path, adding the slash that "/home/me/looks" lacks, asks before overwriting and sets no
// filter. Several types share one filter argument, "*.cube *.txt", and an empty title or location
// leaves its part out.
TEST_F(Helpers, TheLinuxChooserIsZenitysFileSelection) {
    struct Case {
        Strings types;
        FileDialogMode mode;
        const char *location, *name, *prompt;
        Strings arguments;
    };
    const Case cases[] = {
        {{".vlprofile"},
         FileDialogMode::Open,
         "/home/me/Documents/Vireloom Profiles/",
         "my_profile.vlprofile",
         "Load .vlprofile",
         {"--file-selection", "--title=Load .vlprofile", "--filename=/home/me/Documents/Vireloom Profiles/",
          "--file-filter=*.vlprofile"}},
        {{".vlprofile"},
         FileDialogMode::Save,
         "/home/me/looks",
         "my_profile.vlprofile",
         "Save to .vlprofile",
         {"--file-selection", "--title=Save to .vlprofile", "--save", "--confirm-overwrite",
          "--filename=/home/me/looks/my_profile.vlprofile"}},
        {{".cube"},
         FileDialogMode::Save,
         "",
         "my_look.cube",
         "Save to .cube",
         {"--file-selection", "--title=Save to .cube", "--save", "--confirm-overwrite", "--filename=my_look.cube"}},
        {{"cube", ".txt"}, FileDialogMode::Open, "", "", "", {"--file-selection", "--file-filter=*.cube *.txt"}},
    };
    for (const Case& test : cases) {
        standIns.add("zenity");
        linux->chooseFile(test.types, test.mode, test.location, test.name, test.prompt);
        EXPECT_EQ(standIns.arguments("zenity"), test.arguments);
    }
}

TEST_F(Helpers, AChooserGivesThePathExactlyAndNothingForACancel) {
    const std::string path = R"(/Users/me/Don't "quote" \ me.cube)";
    for (const auto& [desktop, program] : {std::pair{mac.get(), "osascript"}, {linux.get(), "zenity"}}) {
        // Programs end their output with a newline, which is not part of the path and must be
        // removed, while the quotes, the backslash and the spaces stay.
        standIns.add(program, path + "\n");
        EXPECT_EQ(desktop->chooseFile({".cube"}, FileDialogMode::Save, "", "my_look.cube", "Save to .cube"), path);
        // Exit status 1 with no output is how both programs report a cancel, so it gives an empty
        // path and does not throw.
        standIns.add(program, "", 1);
        EXPECT_EQ(desktop->chooseFile({".cube"}, FileDialogMode::Save, "", "my_look.cube", "Save to .cube"), "");
    }
}

// The Wayland pair is used only if WAYLAND_DISPLAY is set and not empty and both wl-copy and
// wl-paste are installed. With one of the two missing, copy and paste both go to xclip, so they
// never use different clipboards. If xclip is missing too, both calls throw.
TEST_F(Helpers, TheLinuxClipboardProgramIsChosenByWhatIsInstalled) {
    struct Case {
        const char* wayland;
        Strings installed;
        Strings copy, paste;  ///< Empty: none can be used.
    };
    const Case cases[] = {
        {"wayland-0", {"wl-copy", "wl-paste", "xclip"}, {"wl-copy"}, {"wl-paste", "--no-newline"}},
        {"wayland-0",
         {"xclip"},
         {"xclip", "-selection", "clipboard", "-in"},
         {"xclip", "-selection", "clipboard", "-out"}},
        {"wayland-0",
         {"wl-copy", "xclip"},
         {"xclip", "-selection", "clipboard", "-in"},
         {"xclip", "-selection", "clipboard", "-out"}},
        {"",
         {"wl-copy", "wl-paste", "xclip"},
         {"xclip", "-selection", "clipboard", "-in"},
         {"xclip", "-selection", "clipboard", "-out"}},
        {nullptr,
         {"wl-copy", "wl-paste", "xclip"},
         {"xclip", "-selection", "clipboard", "-in"},
         {"xclip", "-selection", "clipboard", "-out"}},
        {"wayland-0", {"wl-copy"}, {}, {}},
        {nullptr, {}, {}, {}},
    };
    const std::string text = awkwardText(100'000);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.installed));
        for (const char* program : {"wl-copy", "wl-paste", "xclip"})
            std::filesystem::remove(standIns.folder() / program);
        for (const std::string& program : test.installed) standIns.add(program, text);
        // A null pointer stands for an unset variable and "" for one that is set but empty; both
        // must lead to xclip.
        if (test.wayland)
            setenv("WAYLAND_DISPLAY", test.wayland, 1);
        else
            unsetenv("WAYLAND_DISPLAY");

        if (test.copy.empty()) {
            const auto refused = ThrowsMessage<std::runtime_error>(HasSubstr("install xclip, or wl-clipboard"));
            EXPECT_THAT([&] { linux->copy(text); }, refused);
            EXPECT_THAT([&] { linux->paste(); }, refused);
            // The lines below take element 0 of the expected commands, which are empty here.
            continue;
        }
        linux->copy(text);
        // Element 0 is the program and the rest are its arguments. This check has to come before
        // the paste: xclip serves both directions, and its next run replaces the recorded "-in"
        // with "-out".
        EXPECT_EQ(standIns.arguments(test.copy[0]), Strings(test.copy.begin() + 1, test.copy.end()));
        EXPECT_EQ(standIns.input(test.copy[0]), text);
        EXPECT_EQ(linux->paste(), text);
        EXPECT_EQ(standIns.arguments(test.paste[0]), Strings(test.paste.begin() + 1, test.paste.end()));
    }
}

// A cancelled chooser returns an empty path, so a program that cannot be started has to throw, or
// the user would see nothing happen. The messages are compared whole.
TEST_F(Helpers, AMissingProgramIsAnErrorAndNotACancel) {
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    const auto failsToOpen = [](const char* program) {
        return ThrowsMessage<std::runtime_error>(std::string("Failed to open ") + program);
    };
    EXPECT_THAT([&] { mac->copy("x"); }, failsToOpen("pbcopy"));
    EXPECT_THAT([&] { mac->paste(); }, failsToOpen("pbpaste"));
    EXPECT_THAT([&] { mac->showMessage("x"); }, failsToOpen("osascript"));
    EXPECT_THAT([&] { mac->chooseFile({}, FileDialogMode::Open, "", "", ""); }, failsToOpen("osascript"));
    EXPECT_THAT([&] { linux->showMessage("x"); }, failsToOpen("zenity"));
    EXPECT_THAT([&] { linux->chooseFile({}, FileDialogMode::Save, "", "", ""); }, failsToOpen("zenity"));
}

TEST_F(Helpers, AClipboardProgramThatFailsOrStopsReadingFailsTheCopy) {
    // Not reading at all, a pipe's buffer fills and the writer would get SIGPIPE, which ends a process by default.
    standIns.add("pbcopy", "", 0, "exit 0");
    standIns.add("xclip", "", 0, "exit 0");
    // Far more than a pipe holds, so the write cannot finish before the reader is gone. Both
    // programs exit with 0, so the copy has to fail because of the unread text and not the status.
    const std::string text = awkwardText(4'000'000);
    EXPECT_THAT([&] { mac->copy(text); }, ThrowsMessage<std::runtime_error>(HasSubstr("pbcopy stopped")));
    EXPECT_THAT([&] { linux->copy(text); }, ThrowsMessage<std::runtime_error>(HasSubstr("xclip could not take")));

    // A SIGPIPE held back during the write must not stay pending, or it would strike the process
    // once the signal is unblocked.
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));

    // Two bytes fit in the pipe, so here the exit status alone makes the copy fail.
    standIns.add("xclip", "", 1);
    EXPECT_THAT([&] { linux->copy("{}"); },
                ThrowsMessage<std::runtime_error>("xclip could not take the text (exit status 1)"));
}

// Polls for up to 2 s (200 tries of 10 ms), as a killed process takes a moment to go. A missing
// stat file means that it is gone, and state Z that it is dead but not yet reaped by its parent.
// The state is read as the third word, which holds only for program names without spaces.
bool hasEnded(pid_t pid) {
    for (int tries = 0; tries < 200; ++tries) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pidText, name, state;
        if (!(stat >> pidText >> name >> state) || state == "Z") return true;
        usleep(10'000);
    }
    return false;
}

TEST_F(Helpers, AProgramThatHangsIsEndedWithWhatItStartedOnceItsTimeIsUp) {
    const auto quick = linuxDesktop({.clipboard = 300ms, .dialog = 300ms});
    const std::string pids = (standIns.folder() / "pids").string();
    // The shell starts a child of its own, writes both process numbers down and waits, so ending
    // the shell alone would leave the sleeper running.
    standIns.add("zenity", "", 0, "/bin/sleep 60 & echo $$ $! > '" + pids + "'; wait");
    standIns.add("xclip", "", 0, "/bin/sleep 60");

    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT([&] { quick->showMessage("x"); },
                ThrowsMessage<std::runtime_error>("zenity did not finish within 0.3 s"));
    EXPECT_THAT([&] { quick->paste(); }, ThrowsMessage<std::runtime_error>("xclip did not finish within 0.3 s"));
    // Two limits of 0.3 s stay far below this bound, whereas waiting for either 60 s sleep would
    // exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);

    pid_t shell = 0, sleeper = 0;
    std::ifstream(pids) >> shell >> sleeper;
    // Without this, an unwritten file would leave both numbers at 0, and hasEnded(0) is true
    // because there is no /proc/0.
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(hasEnded(shell));
    EXPECT_TRUE(hasEnded(sleeper));
}

TEST_F(Helpers, AProgramInheritsNoneOfTheCallersOtherDescriptors) {
    const int open = ::open("/dev/null", O_RDONLY);  // Without close-on-exec, as a host's may be.
    ASSERT_GE(open, 0);
    const std::string descriptor = std::to_string(open);
    standIns.add("pbpaste", "", 0, "if [ -e /proc/self/fd/" + descriptor + " ]; then echo inherited; exit; fi");
    EXPECT_EQ(mac->paste(), "");
    close(open);
}

// Anything but one complete document gives a JSON null: plain text, two documents in a row, a
// missing brace, invalid UTF-8 or NaN. White space around the document is allowed. The text "null"
// gives the same result, so a caller cannot tell it from text that is not JSON.
TEST(ClipboardText, OnlyOneWholeJsonDocumentIsRead) {
    const std::pair<std::string, nlohmann::json> cases[] = {
        {"", nullptr},
        {"Remember to pick up the film.", nullptr},
        {"null", nullptr},
        {R"({"filmMode": {"fm_blend": 0.5}} {"curves": {}})", nullptr},
        {R"({"filmMode": {"fm_blend": 0.5})", nullptr},
        {"{\"filmMode\": {\"fm_preset\": \"\xff\xfe\"}}", nullptr},
        {R"({"filmMode": {"fm_blend": NaN}})", nullptr},
        {std::string(100'000, '[') + std::string(99'999, ']'), nullptr},
        {"\n  {\"filmMode\": {\"fm_blend\": 0.5}}\n", {{"filmMode", {{"fm_blend", 0.5}}}}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseClipboardText(text), expected) << text.substr(0, 60);
    // The same depth with its last bracket in place is accepted, so the case above fails for the
    // missing bracket and not for its nesting.
    EXPECT_TRUE(parseClipboardText(std::string(100'000, '[') + std::string(100'000, ']')).is_array()) << "deep";
    // 1e400 is well-formed JSON but too large for a double, whose limit is near 1.8e308. This
    // throws and does not give null, so callers have to expect both.
    EXPECT_THROW(parseClipboardText(R"({"filmMode": {"fm_blend": 1e400}})"), nlohmann::json::out_of_range);
}

}  // namespace
}  // namespace vl::test

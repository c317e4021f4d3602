/*
 * Turns the words of a command line into Options, and builds the help texts. Both work from one
 * table of commands, which gives the options that each command accepts, its number of file names
 * and its help. parseOptions first settles the command, then sorts the remaining words into
 * options and files, and last checks what can be judged only once all words are read. Mistakes
 * leave as UsageError, with the command's name where one is known, so that the caller can pass it
 * to usage.
 */
#include "host/cli/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ofxImageEffect.h"

namespace vl::host::cli {
namespace {

constexpr const char* kProgramUsage = R"(usage: vireloom-host COMMAND [OPTION]...

Loads OpenFX plug-ins as a grading application does, and renders image files through them.

commands:
  list       the plug-ins found, with their versions and bundles
  describe   a plug-in's properties, clips and parameters, as JSON
  render     an image file, or a sequence of them, through a plug-in

  -h, --help  this text; after a command, the command's own
  --version   the program's version

Plug-ins are looked for in the folders of OFX_PLUGIN_PATH, then in /usr/OFX/Plugins.
)";

// usage joins the help blocks without a separator, so each begins on its first line and ends with
// a line break.
constexpr const char* kPathHelp =
    R"(  --path FOLDER   a bundle, or a folder to search, in place of OFX_PLUGIN_PATH and /usr/OFX/Plugins
)";

constexpr const char* kPluginHelp = R"(  --plugin ID     the plug-in's identifier; needed only when there are several
  --context NAME  filter, the default, or general
)";

constexpr const char* kRenderHelp =
    R"(  --frames A-B    render frames A to B, INPUT and OUTPUT naming each by its number with a printf-style field or
                  a run of #, one a digit: in.%04d.exr or in.####.exr; each frame renders at its own time
  --set ID=VALUE  sets a parameter: a number, which is kept within its range; true or false; the identifier of an
                  option; numbers joined by commas for a colour or a point, such as 0.1,0.2,0.3; or a text
  --time FRAME    the render time of a single frame, 0 by default
  --opencl        render in OpenCL buffers on the host's queue: the default for a plug-in that offers it
  --cpu           render in host memory: the default for any other plug-in
  --float         write floats where the file format holds them, rather than the depth of the input
  --instances N   render the frame in that many instances at once, each on a thread of its own, as a host that
                  renders several clips does; the frames must agree, and the first is written
  -q, --quiet     print nothing but warnings and errors; a sequence on a terminal shows its progress otherwise
)";

// Begins with a line break, which leaves an empty line after the -h line that usage puts before
// the notes.
constexpr const char* kRenderNotes = R"(
A sequence renders in one instance, frame after frame. Ctrl-C stops it after the frame being written; every frame
written is whole, as each goes to a file of another name first.
The output has the channels of the input (RGB or RGBA, where its format holds alpha) and the depth of the input where
its format holds that, else the nearest deeper one: float in an EXR file of whole numbers.
)";

// What parseOptions accepts for a command and what usage prints for it. The file count is exact,
// not a maximum. The synopsis leaves out the program's name, which usage puts in front, and the
// help blocks print in the order given here.
struct Command {
    std::string_view name;
    size_t fileCount;
    std::string_view synopsis;
    std::vector<std::string_view> options;  ///< Those it takes beside -h and --help.
    std::vector<const char*> help;
    const char* notes = "";
};

// Built at the first call and kept, so the pointers that findCommand returns stay valid. A new
// option needs an entry here and a branch in parseOptions: without the entry it is refused as
// unknown, and without the branch it is accepted but has no effect.
const std::vector<Command>& commands() {
    static const std::vector<Command> kCommands = {
        {"list", 0, "list [--path FOLDER]", {"--path"}, {kPathHelp}},
        {"describe",
         0,
         "describe [--path FOLDER] [--plugin ID] [--context filter|general]",
         {"--path", "--plugin", "--context"},
         {kPathHelp, kPluginHelp}},
        {"render",
         2,
         "render INPUT OUTPUT [--frames A-B | --time FRAME] [--path FOLDER] [--plugin ID]\n"
         "                            [--context filter|general] [--set ID=VALUE]... [--opencl | --cpu] [--float]\n"
         "                            [--instances N] [-q]",
         {"--path", "--plugin", "--context", "--set", "--time", "--frames", "--opencl", "--cpu", "--float",
          "--instances", "-q", "--quiet"},
         {kPathHelp, kPluginHelp, kRenderHelp},
         kRenderNotes},
    };
    return kCommands;
}

// Null for an unknown name, and for the empty name that stands for no command.
const Command* findCommand(const std::string& name) {
    const auto found = std::ranges::find(commands(), name, &Command::name);
    return found == commands().end() ? nullptr : &*found;
}

template <class T>
T parseNumber(const std::string& text, const std::string& name, const std::string& command) {
    T number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text: "12x" stops at the x and is refused, as is "1.5" where
    // a whole number is wanted. from_chars also reads "inf" and "nan" as floating-point numbers,
    // which the last test turns away.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(double(number))) {
        const char* kind = std::is_integral_v<T> ? "a whole number" : "a number";
        throw UsageError(name + " takes " + kind + ", not '" + text + "'", command);
    }
    return number;
}

std::string parseContext(const std::string& name, const std::string& command) {
    if (name == "filter") return kOfxImageEffectContextFilter;
    if (name == "general") return kOfxImageEffectContextGeneral;
    throw UsageError("unknown context '" + name + "'", command);
}

}  // namespace

Options parseOptions(const std::vector<std::string>& words) {
    Options options;
    options.context = kOfxImageEffectContextFilter;
    size_t first = 0;
    // Only the first word can be the command. In "-h render" the command stays empty and "render"
    // counts as a file name, so the help is the program's, not that of render.
    if (!words.empty() && !words[0].starts_with("-")) options.command = words[first++];
    const Command* command = findCommand(options.command);
    // Thrown without a command, as there is no usage for an unknown one.
    if (!options.command.empty() && !command) throw UsageError("unknown command '" + options.command + "'");

    for (size_t i = first; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Steps on to the option's value, so that the loop does not read it as a word of its own.
        // A value may begin with a dash: "--time -5" gives -5. `word` still refers to the option
        // afterwards, which the error texts rely on.
        const auto argument = [&] {
            if (++i == words.size()) throw UsageError(word + " needs a value", options.command);
            return words[i];
        };
        if (word == "-h" || word == "--help") {
            options.help = true;
            continue;
        }
        // After a command, --version falls through to the check below and is refused as unknown.
        if (word == "--version" && !command) {
            options.version = true;
            continue;
        }
        // A lone dash counts as a file name; any other word with a leading dash must be an option.
        if (!word.starts_with("-") || word == "-") {
            options.files.push_back(word);
            continue;
        }
        // From here on the option is one that the command takes, so the branches below need not
        // ask which command it is. Without a command, every option that gets this far is refused.
        if (!command || std::ranges::count(command->options, word) == 0) {
            throw UsageError("unknown option '" + word + "'" + (command ? " for " + options.command : ""),
                             options.command);
        }
        if (word == "--path") {
            options.path = argument();
        } else if (word == "--plugin") {
            options.plugin = argument();
        } else if (word == "--context") {
            options.context = parseContext(argument(), options.command);
        } else if (word == "--set") {
            const std::string setting = argument();
            // The first equals sign splits the setting, so a value may hold more of them:
            // "label=a=b" sets label to "a=b". "label=" gives an empty value. Repeated settings
            // are all kept, in their order, whereas a repeated --path or --plugin replaces the
            // earlier one.
            const size_t equals = setting.find('=');
            if (equals == std::string::npos) throw UsageError("--set takes ID=VALUE, not '" + setting + "'", "render");
            options.settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        } else if (word == "--time") {
            options.time = parseNumber<double>(argument(), word, options.command);
        } else if (word == "--frames") {
            try {
                options.frames = parseFrameRange(argument());
            } catch (const std::invalid_argument& error) {
                throw UsageError(error.what(), options.command);
            }
        } else if (word == "--instances") {
            options.instances = parseNumber<int>(argument(), word, options.command);
            if (options.instances < 1) throw UsageError("--instances takes a number from 1 up", options.command);
        } else if (word == "--opencl" || word == "--cpu") {
            // Giving the same choice twice is accepted. After --opencl the value is true, so a
            // later --cpu differs from it and is refused.
            if (options.openCL && *options.openCL != (word == "--opencl")) {
                throw UsageError("--opencl and --cpu exclude each other", options.command);
            }
            options.openCL = word == "--opencl";
        } else if (word == "--float") {
            options.floats = true;
        } else if (word == "-q" || word == "--quiet") {
            options.quiet = true;
        }
    }
    // Help and version skip the checks below, so "render --help" needs no file names. An unknown
    // option in any place has already thrown by now.
    if (options.help || options.version) return options;
    if (!command) throw UsageError("no command given");
    // Must come before the checks on sequences: with --frames, which only render takes, it ensures
    // that there is a last file to look at.
    if (options.files.size() != command->fileCount) {
        throw UsageError(options.command + " takes " + std::to_string(command->fileCount) + " file names",
                         options.command);
    }
    if (options.frames && options.time) throw UsageError("--frames and --time exclude each other", options.command);
    // Without --frames nothing would say which numbers to put into the name.
    for (const std::string& file : options.files) {
        if (!options.frames && namesSequence(file)) {
            throw UsageError(file + " names a sequence; give its frames with --frames", options.command);
        }
    }
    // The last file is the OUTPUT. Without a field for the number, every frame would go to the
    // same file. The INPUT is not held to this, so a single image may serve all frames.
    if (options.frames && !namesSequence(options.files.back())) {
        throw UsageError("--frames needs an OUTPUT that names each frame, such as out.%04d.exr", options.command);
    }
    return options;
}

// An unknown name gets the program's usage, just as an empty one does.
std::string usage(const std::string& name) {
    const Command* command = findCommand(name);
    if (!command) return kProgramUsage;
    std::string text = "usage: vireloom-host " + std::string(command->synopsis) + "\n\n";
    for (const char* help : command->help) text += help;
    return text + "  -h, --help      this text\n" + command->notes;
}

// The name must be one from the table, as the result of findCommand is followed without a test.
size_t fileCount(const std::string& command) { return findCommand(command)->fileCount; }

}  // namespace vl::host::cli

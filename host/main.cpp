// vireloom-host: lists, describes and renders through OpenFX plug-ins from the command line.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <thread>

#include "host/Describe.h"
#include "host/ImageFile.h"
#include "ofxGPURender.h"

namespace {

using namespace vl::host;

constexpr const char* kUsage = R"(usage: vireloom-host list [--path FOLDER]
       vireloom-host describe [--path FOLDER] [--plugin ID] [--context filter|general]
       vireloom-host render INPUT OUTPUT [--path FOLDER] [--plugin ID] [--context filter|general]
                            [--set ID=VALUE]... [--time FRAME] [--opencl | --cpu] [--instances N]

  --path     a bundle, or a folder to search, in place of OFX_PLUGIN_PATH and the system's plug-in folder
  --plugin   the plug-in's identifier; needed only when there are several
  --set      a number, true or false, or the identifier of an option
  --opencl   render in OpenCL buffers on the host's queue (the default)
  --cpu      render in host memory
  --instances  render the frame in that many instances at once, each on a thread of its own, as a host that renders
               several clips does; the frames must agree, and the first is written
)";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string command;
    std::vector<std::string> files;
    std::string path;
    std::string plugin;
    std::string context = kOfxImageEffectContextFilter;
    std::vector<std::pair<std::string, std::string>> settings;
    double time = 0;
    bool openCL = true;
    int instances = 1;
};

template <class T>
T parseNumber(const std::string& text, const std::string& name) {
    T number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(number)) {
        const char* kind = std::is_integral_v<T> ? "a whole number" : "a number";
        throw std::invalid_argument(name + " takes " + kind + ", not '" + text + "'");
    }
    return number;
}

Value parseValue(const Param& param, const std::string& text) {
    if (param.type() == kOfxParamTypeDouble) return parseNumber<double>(text, param.name);
    if (param.type() == kOfxParamTypeInteger) return parseNumber<int>(text, param.name);
    if (param.type() != kOfxParamTypeBoolean) return text;
    if (text == "true" || text == "1") return 1;
    if (text == "false" || text == "0") return 0;
    throw std::invalid_argument(param.name + " takes true or false, not '" + text + "'");
}

std::string parseContext(const std::string& name) {
    if (name == "filter") return kOfxImageEffectContextFilter;
    if (name == "general") return kOfxImageEffectContextGeneral;
    throw UsageError("unknown context '" + name + "'");
}

std::pair<std::string, std::string> parseSetting(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) throw UsageError("--set takes ID=VALUE, not '" + text + "'");
    return {text.substr(0, equals), text.substr(equals + 1)};
}

Options parseOptions(const std::vector<std::string>& words) {
    if (words.empty()) throw UsageError("no command given");
    Options options;
    options.command = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        const auto argument = [&] {
            if (++i == words.size()) throw UsageError(word + " needs a value");
            return words[i];
        };
        if (word == "--path") {
            options.path = argument();
        } else if (word == "--plugin") {
            options.plugin = argument();
        } else if (word == "--context") {
            options.context = parseContext(argument());
        } else if (word == "--set") {
            options.settings.push_back(parseSetting(argument()));
        } else if (word == "--time") {
            options.time = parseNumber<double>(argument(), word);
        } else if (word == "--instances") {
            options.instances = parseNumber<int>(argument(), word);
            if (options.instances < 1) throw UsageError("--instances takes a number from 1 up");
        } else if (word == "--opencl" || word == "--cpu") {
            options.openCL = word == "--opencl";
        } else if (word.starts_with("-")) {
            throw UsageError("unknown option '" + word + "'");
        } else {
            options.files.push_back(word);
        }
    }
    return options;
}

/// A bundle that does not load is reported and passed over, so that it cannot hide the others.
std::vector<PluginEntry> findPlugins(const Options& options) {
    const auto folders = options.path.empty() ? pluginSearchPath() : std::vector<std::filesystem::path>{options.path};
    std::vector<PluginEntry> entries;
    std::string searched;
    for (const auto& folder : folders) {
        searched += (searched.empty() ? "" : ", ") + folder.string();
        for (const auto& bundle : findBundles(folder)) {
            try {
                std::ranges::copy(openBundle(bundle), std::back_inserter(entries));
            } catch (const std::runtime_error& error) {
                std::cerr << "vireloom-host: " << error.what() << '\n';
            }
        }
    }
    if (entries.empty()) throw std::runtime_error("no OpenFX plug-in found in " + searched);
    return entries;
}

/// Of several copies of one plug-in, the first on the search path.
PluginEntry choosePlugin(const Options& options) {
    const std::vector<PluginEntry> entries = findPlugins(options);
    const auto identifier = [](const PluginEntry& entry) { return std::string(entry.record->pluginIdentifier); };
    const std::string wanted = options.plugin.empty() ? identifier(entries[0]) : options.plugin;
    if (options.plugin.empty() && std::ranges::count(entries, wanted, identifier) != std::ssize(entries)) {
        throw std::runtime_error("several plug-ins found; choose one with --plugin");
    }
    const auto found = std::ranges::find(entries, wanted, identifier);
    if (found == entries.end()) throw std::runtime_error("no plug-in has the identifier '" + wanted + "'");
    return *found;
}

void list(const Options& options) {
    for (const PluginEntry& entry : findPlugins(options)) {
        std::cout << entry.record->pluginIdentifier << ' ' << entry.record->pluginVersionMajor << '.'
                  << entry.record->pluginVersionMinor << ' ' << entry.bundle.string() << '\n';
    }
}

void describe(const Options& options) {
    Plugin plugin(choosePlugin(options));
    std::cout << describeAsJson(plugin, options.context).dump(4) << '\n';
}

Frame renderIn(Plugin& plugin, const Options& options, const Frame& source, const OpenCLDevice* device) {
    Instance instance(plugin, options.context);
    instance.currentTime = options.time;
    for (const auto& [name, text] : options.settings) {
        instance.set(name, parseValue(instance.param(name), text)).require("setting " + name);
    }
    return renderFrame(instance, source, device, options.time);
}

void render(const Options& options) {
    Plugin plugin(choosePlugin(options));
    std::optional<OpenCLDevice> device;
    if (options.openCL) {
        if (plugin.properties().get<std::string>(kOfxImageEffectPropOpenCLRenderSupported) == "false") {
            throw std::runtime_error("the plug-in does not render with OpenCL; use --cpu");
        }
        device.emplace();
    }
    const Frame source = readImage(options.files[0]);

    // All instances share the one queue, as they would in a host.
    std::vector<std::optional<Frame>> frames(options.instances);
    std::vector<std::exception_ptr> failures(options.instances);
    std::vector<std::thread> threads;
    for (int i = 0; i < options.instances; ++i) {
        threads.emplace_back([&, i] {
            try {
                frames[i] = renderIn(plugin, options, source, device ? &*device : nullptr);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
    if (std::ranges::count(frames, frames[0]) != options.instances) {
        throw std::runtime_error("the instances rendered different frames");
    }
    writeImage(options.files[1], *frames[0]);
}

void run(const Options& options) {
    struct Command {
        std::string_view name;
        size_t fileCount;
        void (*run)(const Options&);
    };
    constexpr Command kCommands[] = {{"list", 0, list},
                                     {"describe", 0, describe},
                                     {"render", 2, render},
                                     {"--help", 0, [](const Options&) { std::cout << kUsage; }}};
    const auto command = std::ranges::find(kCommands, options.command, &Command::name);
    if (command == std::end(kCommands)) throw UsageError("unknown command '" + options.command + "'");
    if (options.files.size() != command->fileCount) {
        throw UsageError(options.command + " takes " + std::to_string(command->fileCount) + " file names");
    }
    command->run(options);
    if (!std::cout.flush()) throw std::runtime_error("cannot write to standard output");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        run(parseOptions({argv + 1, argv + argc}));
        return 0;
    } catch (const UsageError& error) {
        std::cerr << "vireloom-host: " << error.what() << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "vireloom-host: " << error.what() << '\n';
        return 1;
    }
}

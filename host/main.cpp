// vireloom-host: lists, describes and renders through OpenFX plug-ins from the command line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <iostream>
#include <thread>

#include "host/Describe.h"
#include "host/ImageFile.h"
#include "host/StandardProperties.h"
#include "host/cli/Options.h"
#include "host/cli/Settings.h"
#include "ofxGPURender.h"

namespace {

using namespace vl::host;
using cli::Options;
using Clock = std::chrono::steady_clock;

const Clock::time_point kStart = Clock::now();

void warn(const std::string& text) { std::cerr << "vireloom-host: warning: " << text << '\n'; }

/// A bundle that does not load is reported and passed over, so that it cannot hide the others.
std::vector<PluginEntry> findPlugins(const Options& options) {
    if (!options.path.empty() && !std::filesystem::exists(options.path)) {
        throw std::runtime_error("--path names " + options.path + ", which does not exist");
    }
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

/// OpenCL where the plug-in offers it, unless asked otherwise; asking for it where the plug-in does not is a mistake.
bool useOpenCL(const Plugin& plugin, const Options& options) {
    const Property* offered = plugin.properties().find(kOfxImageEffectPropOpenCLRenderSupported);
    const bool offers = offered && offered->values.at(0) == Value("true");
    if (options.openCL.value_or(offers) && !offers) {
        throw std::runtime_error("the plug-in does not render with OpenCL; leave out --opencl");
    }
    return options.openCL.value_or(offers);
}

/// An instance with the source connected and every setting made; only the first instance warns.
void prepare(Instance& instance, const Options& options, const ClipFormat& source, bool first) {
    instance.connectSource(source).require("connecting the source");
    instance.currentTime = options.time;
    for (const auto& [name, text] : options.settings) {
        const Value value = cli::parseSetting(instance.param(name), text, [&](const std::string& text) {
            if (first) warn(text);
        });
        instance.set(name, value).require("setting " + name);
    }
}

void render(const Options& options) {
    Plugin plugin(choosePlugin(options));
    const bool openCL = useOpenCL(plugin, options);
    std::optional<OpenCLDevice> device;
    if (openCL) device.emplace();
    ClipFormat format;
    const Frame source = readImage(options.files[0], &format);

    // All instances share the one queue, as they would in a host.
    std::deque<Instance> instances;
    for (int i = 0; i < options.instances; ++i) {
        prepare(instances.emplace_back(plugin, options.context), options, format, i == 0);
    }
    std::vector<std::optional<Frame>> frames(options.instances);
    std::vector<std::exception_ptr> failures(options.instances);
    std::vector<std::thread> threads;
    for (int i = 0; i < options.instances; ++i) {
        threads.emplace_back([&, i] {
            try {
                frames[i] = renderFrame(instances[i], source, device ? &*device : nullptr, options.time);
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
    const ClipFormat written = writeImage(options.files[1], *frames[0], format, options.floats);

    if (options.quiet) return;
    const double seconds = std::chrono::duration<double>(Clock::now() - kStart).count();
    std::printf("Wrote %s: %dx%d %s, through %s, in %.2f s\n", options.files[1].c_str(), source.width, source.height,
                written.plainName().c_str(), openCL ? "OpenCL" : "host memory", seconds);
}

void run(const Options& options) {
    if (options.version) {
        std::cout << "vireloom-host " << kHostVersion << " (OpenFX " << kHostApiVersion << ")\n";
    } else if (options.help) {
        std::cout << cli::usage(options.command);
    } else if (options.command == "list") {
        list(options);
    } else if (options.command == "describe") {
        describe(options);
    } else {
        render(options);
    }
    if (!std::cout.flush()) throw std::runtime_error("cannot write to standard output");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        run(cli::parseOptions({argv + 1, argv + argc}));
        return 0;
    } catch (const cli::UsageError& error) {
        std::cerr << "vireloom-host: " << error.what() << "\n\n" << cli::usage(error.command);
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "vireloom-host: " << error.what() << '\n';
        return 1;
    }
}

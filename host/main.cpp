// vireloom-host: lists, describes and renders through OpenFX plug-ins from the command line.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>
#include <thread>

#include "host/Describe.h"
#include "host/ImageFile.h"
#include "host/Sequence.h"
#include "host/StandardProperties.h"
#include "host/cli/Options.h"
#include "host/cli/Settings.h"
#include "ofxGPURender.h"

namespace {

using namespace vl::host;
using cli::Options;
using Clock = std::chrono::steady_clock;

/// Seconds since the process started, loading of its libraries included, to the kernel's tick.
double secondsSinceStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    // The name in field 2 may hold spaces, but not a closing parenthesis and a space.
    std::getline(stat, field, ')');
    for (int i = 3; i <= 22; ++i) stat >> field;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

/// Ends the program as Ctrl-C does, once what it has written is whole.
struct Interrupted {};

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
    for (const auto& [name, text] : options.settings) {
        const Value value = cli::parseSetting(instance.param(name), text, [&](const std::string& text) {
            if (first) warn(text);
        });
        instance.set(name, value).require("setting " + name);
    }
}

/// Set by Ctrl-C; the render stops after the frame it is writing, and a plug-in that checks may stop sooner.
std::atomic<bool> interrupted = false;

/// Renders the frame in every instance at once, on threads of their own, and returns the first frame; they must agree.
Frame renderInEvery(std::deque<Instance>& instances, const Frame& source, const OpenCLDevice* device, double time) {
    std::vector<std::optional<Frame>> frames(instances.size());
    std::vector<std::exception_ptr> failures(instances.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < instances.size(); ++i) {
        threads.emplace_back([&, i] {
            try {
                instances[i].currentTime = time;
                frames[i] = renderFrame(instances[i], source, device, time);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
    if (std::ranges::count(frames, frames[0]) != std::ssize(frames)) {
        throw std::runtime_error("the instances rendered different frames");
    }
    return std::move(*frames[0]);
}

/// A bar on standard error with the rate and the time left, for a terminal only.
class Progress {
public:
    Progress(int total, bool shown) : _total(total), _shown(shown && isatty(STDERR_FILENO)) {}
    ~Progress() { clear(); }

    void clear() const {
        if (_shown) std::fputs("\r\033[K", stderr);
    }

    void show(int done) const {
        if (!_shown) return;
        constexpr int kWidth = 30;
        const double seconds = std::chrono::duration<double>(Clock::now() - _start).count();
        const double rate = seconds > 0 ? done / seconds : 0;
        const int filled = kWidth * done / _total;
        std::fprintf(stderr, "\r\033[K[%s%s] %d/%d frames", std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, '-').c_str(), done, _total);
        if (rate > 0) std::fprintf(stderr, "  %.2f frames/s  %.0f s left", rate, (_total - done) / rate);
        std::fflush(stderr);
    }

private:
    int _total;
    bool _shown;
    Clock::time_point _start = Clock::now();
};

void render(const Options& options) {
    Plugin plugin(choosePlugin(options));
    const bool openCL = useOpenCL(plugin, options);
    std::optional<OpenCLDevice> device;
    if (openCL) device.emplace();
    const std::string &input = options.files[0], &output = options.files[1];
    // A single frame is a sequence of one at its render time, under the names as given.
    const FrameRange frames = options.frames.value_or(FrameRange{0, 0});
    const double singleTime = options.time.value_or(0);
    const auto timeOf = [&](int frame) { return options.frames ? double(frame) : singleTime; };

    ClipFormat format;
    Frame source = readImage(frameName(input, frames.first), &format);
    // All instances share the one queue and keep their context across the sequence, as they would in a host.
    std::deque<Instance> instances;
    for (int i = 0; i < options.instances; ++i) {
        Instance& instance = instances.emplace_back(plugin, options.context);
        prepare(instance, options, format, i == 0);
        instance.shouldAbort = [] { return interrupted.load(); };
        if (options.frames) {
            const RenderCall call{.openCLQueue = device ? device->queue() : nullptr};
            instance.beginSequence(call, frames.first, frames.last).require("beginning the sequence");
        }
    }

    std::signal(SIGINT, [](int) { interrupted = true; });
    const Progress progress(frames.count(), options.frames && !options.quiet);
    ClipFormat written;
    int done = 0;
    for (int frame = frames.first; frame <= frames.last && !interrupted; ++frame) {
        if (frame != frames.first && namesSequence(input)) {
            ClipFormat next;
            source = readImage(frameName(input, frame), &next);
            if (next != format) {
                throw std::runtime_error(frameName(input, frame) + " holds " + next.plainName() + " pixels, unlike " +
                                         frameName(input, frames.first) + ", which holds " + format.plainName());
            }
        }
        const Frame result = renderInEvery(instances, source, device ? &*device : nullptr, timeOf(frame));
        // A frame that a plug-in may have cut short is not written.
        if (interrupted) break;
        written = writeImage(frameName(output, frame), result, format, options.floats);
        progress.show(++done);
    }
    for (Instance& instance : instances) {
        if (options.frames) instance.endSequence();
    }

    progress.clear();
    if (!options.quiet || interrupted) {
        const double seconds = secondsSinceStart();
        const std::string what = !options.frames ? output
                                 : done == 0     ? "no frame of " + output
                                                 : std::to_string(done) + " frames of " + output + " (" +
                                                   std::to_string(frames.first) + "-" +
                                                   std::to_string(frames.first + done - 1) + ")";
        const std::string size = std::to_string(source.width) + "x" + std::to_string(source.height);
        std::printf("%s %s: %s %s, through %s, in %.2f s\n", interrupted ? "Stopped by Ctrl-C; wrote" : "Wrote",
                    what.c_str(), size.c_str(), written.plainName().c_str(), openCL ? "OpenCL" : "host memory",
                    seconds);
    }
    if (interrupted) throw Interrupted();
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
    } catch (const Interrupted&) {
        return 128 + SIGINT;
    } catch (const cli::UsageError& error) {
        std::cerr << "vireloom-host: " << error.what() << "\n\n" << cli::usage(error.command);
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "vireloom-host: " << error.what() << '\n';
        return 1;
    }
}

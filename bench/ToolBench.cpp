// tool_bench [WIDTH HEIGHT]... [TOOL]...
//
// Each tool in a frame of its own through the host on its OpenCL queue, with only that tool on, and the time of the
// passes that it adds to a frame with every tool off, set against the floor that memory sets for those passes: a
// kernel that only reads and writes each pixel, run in turns with the frames, once per pass and once for a whole mip
// chain; the FFT engine's passes run over the padded field and are set against their own time instead. Then a frame
// with grain, halation, diffusion and lens effects on together, whole and the four tools' passes alone.
//
// The sizes are 1920 x 1080 and 3840 x 2160 unless given, and the tools all of them, the four together at the largest
// size only; `tool_bench 1920 1080 grain halation` times two tools at one size. Each figure is the best of 21 frames,
// of 7 for a tool whose passes take more than a second, and of 3 beyond ten seconds; the floor runs 21 times or more.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/Floor.h"
#include "bench/FramePasses.h"
#include "bench/Noise.h"
#include "bench/Timing.h"
#include "host/Frame.h"

namespace {

using namespace vl;
using Names = std::vector<std::string>;
using Commands = std::vector<test::OpenCLSpy::Command>;

/// Fewer frames for a tool whose passes take more than a second, and fewer still beyond ten.
constexpr int kSlowRuns = 7, kSlowerRuns = 3;
constexpr double kSlowMilliseconds = 1000, kSlowerMilliseconds = 10000;

struct Tool {
    const char* key;  ///< Its name on the command line.
    const char* name;
    std::vector<std::string> settings;
    /// Its passes are those that its own frame and this tool's frame add alike.
    const char* sharedWith = nullptr;
    /// A tool whose passes also run in this one's frame and are not counted.
    const char* without = nullptr;
    /// Whether the whole frame is timed as well.
    bool wholeFrame = false;
};

/// The film traits section on, with the tools in it that are on by default turned off.
std::vector<std::string> filmTraits(std::vector<std::string> own) {
    std::vector<std::string> settings{"film_traits_enable", "fs_enable=false", "bb_enable=false", "gr_enable=false",
                                      "ha_enable=false"};
    settings.insert(settings.end(), own.begin(), own.end());
    return settings;
}

const std::vector<Tool>& tools() {
    static const std::vector<Tool> tools{
        {.key = "curves",
         .name = "Curves",
         .settings = {"cu_enable", "cu_preset=PRESET_2383"},
         .without = "gamut-compressor"},
        {.key = "highlight-tone", .name = "Highlight tone", .settings = {"ht_enable"}, .without = "gamut-compressor"},
        {"dynamic-range", "Dynamic range", {"dr_enable", "dr_shadow_stops=0.5", "dr_highlight_stops=-1"}},
        {"split-tone", "Split tone", {"cc_enable", "cc_target_hue=30"}},
        {"global-adjustments",
         "Global adjustments",
         {"ga_enable", "ga_global_exp=0.5", "ga_global_temp=1000", "ga_global_tint=20", "ga_global_sat=1.2",
          "ga_global_hue=5"}},
        {"skin", "Skin", {"st_enable", "st_preset=SKIN_PRESET_DEFAULT_POP"}},
        {"sky", "Sky", {"sk_enable", "sk_exposure=-0.3", "sk_saturation=1.3", "sk_depth=0.5", "sk_hue=10"}},
        {"foliage", "Foliage", {"fo_enable", "fo_exposure=-0.3", "fo_saturation=1.3", "fo_depth=0.5", "fo_hue=10"}},
        {"gunk-removal", "Gunk removal", {"gk_enable"}},
        {"film-saturation", "Film saturation", filmTraits({"fs_enable"})},
        {"film-density", "Film density", filmTraits({"fd_enable", "fd_global_density=0.5", "fd_red_density=0.3"})},
        {"bleach-bypass", "Bleach bypass", filmTraits({"bb_enable"})},
        {"film-mode", "Film mode", filmTraits({"fm_enable", "fm_preset=FM_PRESET_TWO_STRIP"})},
        {"grain", "Grain", filmTraits({"gr_enable"})},
        {"halation", "Halation", filmTraits({"ha_enable"})},
        {"diffusion", "Diffusion", filmTraits({"df_enable"})},
        {"lens-effects", "Lens effects", filmTraits({"le_enable", "le_preset=LE_PRESET_S"})},
        {"input-charts", "Input charts", {"ic_enable", "ic_skin_chart", "ic_gray_ramp"}},
        {"output-charts", "Output charts", {"oc_enable", "oc_false_color_type=FALSE_COLOR_EXPOSURE"}},
        {.key = "gamut-compressor", .name = "Gamut compressor", .settings = {"ht_enable"}, .sharedWith = "curves"},
        {.key = "spatial",
         .name = "Grain, halation, diffusion and lens effects",
         .settings = filmTraits({"gr_enable", "ha_enable", "df_enable", "le_enable", "le_preset=LE_PRESET_S"}),
         .wholeFrame = true},
    };
    return tools;
}

const Tool& toolOf(const std::string& key) {
    const auto found = std::ranges::find(tools(), key, &Tool::key);
    if (found == tools().end()) {
        std::string known;
        for (const Tool& tool : tools()) known += std::string(" ") + tool.key;
        throw std::runtime_error("no tool " + key + "; the tools are" + known);
    }
    return *found;
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

/// Which commands of `names`, among the candidates, match `pattern` in order, each pattern entry the first that
/// follows the last match; an entry that none matches is passed over.
std::vector<bool> matchInOrder(const Names& names, const std::vector<bool>& candidates, const Names& pattern) {
    std::vector<bool> matched(names.size());
    size_t next = 0;
    for (const std::string& wanted : pattern) {
        size_t i = next;
        while (i < names.size() && !(candidates[i] && names[i] == wanted)) ++i;
        if (i < names.size()) {
            matched[i] = true;
            next = i + 1;
        }
    }
    return matched;
}

Names chosen(const Names& names, const std::vector<bool>& mask) {
    Names result;
    for (size_t i = 0; i < names.size(); ++i) {
        if (mask[i]) result.push_back(names[i]);
    }
    return result;
}

/// One line of a table.
struct Row {
    std::string tool, passes;
    bench::Runs time;
    int floorPasses = 0;
    double floor = 0;
    std::optional<double> fft;  ///< The FFT engine's best time in the frame, where it runs.
    int runs = 0;

    double limit() const { return floorPasses * floor + fft.value_or(0); }
};

/// The frames of one size: the tools-off frame, the tools' first frames and their timings.
class SizeRun {
public:
    SizeRun(const host::OpenCLDevice& device, host::Plugin& plugin, const bench::PassKinds& kinds, int width,
            int height)
        : _plugin(plugin),
          _kinds(kinds),
          _source(bench::noise(width, height)),
          _floor(device, _source.pixels.size()),
          _frames(device, _source) {
        host::Instance instance(plugin);
        _toolsOff = bench::namesOf(_frames.render(instance));
    }

    std::vector<Row> measure(const Tool& tool) {
        host::Instance instance(_plugin);
        for (const std::string& setting : tool.settings) bench::applySetting(instance, setting);
        if (_first.contains(tool.key)) {
            _frames.render(instance);  // its first frame came in another instance, as another tool needed it
        } else {
            probe(tool, instance);
        }
        const Commands& first = _first.at(tool.key);
        const Names names = bench::namesOf(first);
        const std::vector<bool> own = ownPasses(tool);
        const std::vector<bench::PassKind> kinds = _kinds.of(names);
        std::printf("\n%s, %d x %d: first frame %.0f ms, which builds its programs\n", tool.name, _source.width,
                    _source.height, _firstMilliseconds.at(tool.key));
        if (std::ranges::none_of(own, std::identity{})) {
            std::printf("  runs no pass of its own\n");
            Row none;
            none.tool = tool.name;
            none.passes = "none";
            return {none};
        }

        double firstTime = 0;
        for (size_t i = 0; i < first.size(); ++i) {
            if (own[i]) firstTime += bench::eventMilliseconds(first[i].event.get());
        }
        const int runs = firstTime > kSlowerMilliseconds ? kSlowerRuns
                         : firstTime > kSlowMilliseconds ? kSlowRuns
                                                         : bench::kRuns;
        const int floorsPerRun = (bench::kRuns + runs - 1) / runs;  // so that the floor has as many runs as ever

        // In turns, the instance's frames already warm: a frame, then the floor.
        std::vector<Commands> frames;
        bench::Runs frameTime, floor;  // the floor kernel's own time, as the passes' are theirs
        _floor.timedPass();
        for (int run = 0; run < runs; ++run) {
            frameTime.times.push_back(bench::milliseconds([&] { frames.push_back(_frames.render(instance)); }));
            for (int i = 0; i < floorsPerRun; ++i) floor.times.push_back(_floor.timedPass());
        }

        // Each pass's times, and each frame's sums over the tool's passes and over all of them.
        std::vector<bench::Runs> byPass(names.size());
        bench::Runs ownTime, ownFFT, allFFT;
        for (const Commands& commands : frames) {
            if (bench::namesOf(commands) != names)
                throw std::runtime_error(std::string(tool.name) + " ran other passes");
            double ownSum = 0, ownFFTSum = 0, allFFTSum = 0;
            for (size_t i = 0; i < commands.size(); ++i) {
                const double time = bench::eventMilliseconds(commands[i].event.get());
                byPass[i].times.push_back(time);
                const bool fft = kinds[i] == bench::PassKind::FFT;
                ownSum += own[i] ? time : 0;
                ownFFTSum += own[i] && fft ? time : 0;
                allFFTSum += fft ? time : 0;
            }
            ownTime.times.push_back(ownSum);
            ownFFT.times.push_back(ownFFTSum);
            allFFT.times.push_back(allFFTSum);
        }

        std::printf("  best of %d frames; the floor, best of %zu: %.2f ms a pass, spread %.0f%%\n", runs,
                    floor.times.size(), floor.best(), 100 * floor.spread());
        for (size_t i = 0; i < names.size(); ++i) {
            std::printf("    %c %-30s %9.2f ms  spread %3.0f%%\n", own[i] ? '*' : ' ', names[i].c_str(),
                        byPass[i].best(), 100 * byPass[i].spread());
        }
        const bool hasFFT = std::ranges::find(kinds, bench::PassKind::FFT) != kinds.end();
        const std::vector<bool> all(names.size(), true);
        std::vector<bool> others = own;
        others.flip();
        std::vector<Row> rows{{.tool = tool.name,
                               .passes = bench::describePasses(names, kinds, own),
                               .time = ownTime,
                               .floorPasses = bench::floorPasses(kinds, own),
                               .floor = floor.best(),
                               .fft = hasFFT ? std::optional(ownFFT.best()) : std::nullopt,
                               .runs = runs}};
        if (tool.wholeFrame) {
            rows.push_back({.tool = std::string(tool.name) + ", the whole frame",
                            .passes = "theirs and " + bench::describePasses(names, kinds, others),
                            .time = frameTime,
                            .floorPasses = bench::floorPasses(kinds, all),
                            .floor = floor.best(),
                            .fft = hasFFT ? std::optional(allFFT.best()) : std::nullopt,
                            .runs = runs});
        }
        for (const Row& row : rows) {
            std::printf("  %s: %.2f ms, spread %.0f%%; floor of %d %s %.2f ms", row.tool.c_str(), row.time.best(),
                        100 * row.time.spread(), row.floorPasses, row.floorPasses == 1 ? "pass" : "passes",
                        row.floorPasses * row.floor);
            if (row.fft) std::printf(" + FFT engine %.2f ms", *row.fft);
            std::printf("; ratio %.2f\n", row.time.best() / row.limit());
        }
        return rows;
    }

private:
    /// The commands of the tool's first frame, in the instance given or in one of its own.
    const Commands& probe(const Tool& tool, std::optional<std::reference_wrapper<host::Instance>> given = {}) {
        if (!_first.contains(tool.key)) {
            std::optional<host::Instance> own;
            if (!given) {
                own.emplace(_plugin);
                for (const std::string& setting : tool.settings) bench::applySetting(*own, setting);
            }
            host::Instance& instance = given ? given->get() : *own;
            _firstMilliseconds[tool.key] = bench::milliseconds([&] { _first[tool.key] = _frames.render(instance); });
        }
        return _first.at(tool.key);
    }

    /// The commands of the tool's frame that are its own: those that the tools-off frame does not run, less those of
    /// the tool that runs along, or only those that it shares with another.
    std::vector<bool> ownPasses(const Tool& tool) {
        const Names names = bench::namesOf(probe(tool));
        std::vector<bool> own = matchInOrder(names, std::vector<bool>(names.size(), true), _toolsOff);
        own.flip();
        if (tool.sharedWith) {
            const Tool& other = toolOf(tool.sharedWith);
            const Names otherNames = bench::namesOf(probe(other));
            std::vector<bool> otherOwn =
                matchInOrder(otherNames, std::vector<bool>(otherNames.size(), true), _toolsOff);
            otherOwn.flip();
            own = matchInOrder(names, own, chosen(otherNames, otherOwn));
        }
        if (tool.without) {
            const Tool& other = toolOf(tool.without);
            const std::vector<bool> along =
                matchInOrder(names, own, chosen(bench::namesOf(probe(other)), ownPasses(other)));
            for (size_t i = 0; i < own.size(); ++i) own[i] = own[i] && !along[i];
        }
        return own;
    }

    host::Plugin& _plugin;
    const bench::PassKinds& _kinds;
    host::Frame _source;
    bench::Floor _floor;
    bench::QueueFrames _frames;
    Names _toolsOff;
    std::map<std::string, Commands> _first;
    std::map<std::string, double> _firstMilliseconds;
};

std::string milliseconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 10 ? "%.2f" : "%.1f", value);
    return text;
}

void printTable(const std::string& size, const std::vector<Row>& rows) {
    std::printf("\n%s; milliseconds\n\n", size.c_str());
    std::printf("| Tool | Passes | Time | Floor | Ratio | Spread | Runs |\n|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        if (row.runs == 0) {
            std::printf("| %s | none | | | | | |\n", row.tool.c_str());
            continue;
        }
        std::string floor = milliseconds(row.floorPasses * row.floor) + " (" + std::to_string(row.floorPasses) +
                            (row.floorPasses == 1 ? " pass)" : " passes)");
        if (row.fft) floor += " + FFT engine " + milliseconds(*row.fft);
        std::printf("| %s | %s | %s | %s | %.1f | %.0f%% | %d |\n", row.tool.c_str(), row.passes.c_str(),
                    milliseconds(row.time.best()).c_str(), floor.c_str(), row.time.best() / row.limit(),
                    100 * row.time.spread(), row.runs);
    }
}

}  // namespace

int main(int argc, char** argv) try {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a long run shows its progress in a file too
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::string> keys;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!argument.empty() && std::isdigit(static_cast<unsigned char>(argument[0]))) {
            if (i + 1 >= argc) throw std::runtime_error("a width without a height");
            sizes.emplace_back(std::stoi(argument), std::stoi(argv[++i]));
        } else {
            toolOf(argument);
            keys.push_back(argument);
        }
    }
    const bool everyTool = keys.empty();
    if (sizes.empty()) sizes = {{1920, 1080}, {3840, 2160}};
    const auto largest = std::ranges::max(sizes, {}, [](const auto& size) { return size.first * size.second; });

    const host::OpenCLDevice device(CL_QUEUE_PROFILING_ENABLE);
    host::Plugin plugin(host::openBundle(VIRELOOM_BUNDLE).at(0));
    const bench::PassKinds kinds;
    bench::printMachine();
    std::printf("load average %s at the start\n", loadAverage().c_str());
    const auto start = std::chrono::steady_clock::now();

    std::vector<std::pair<std::string, std::vector<Row>>> tables;
    for (const auto& [width, height] : sizes) {
        SizeRun run(device, plugin, kinds, width, height);
        std::vector<Row> rows;
        for (const Tool& tool : tools()) {
            const bool chosen = everyTool ? !tool.wholeFrame || std::pair(width, height) == largest
                                          : std::ranges::find(keys, tool.key) != keys.end();
            if (!chosen) continue;
            const std::vector<Row> measured = run.measure(tool);
            rows.insert(rows.end(), measured.begin(), measured.end());
        }
        tables.emplace_back(std::to_string(width) + " × " + std::to_string(height), rows);
    }

    for (const auto& [size, rows] : tables) printTable(size, rows);
    std::printf("\nload average %s at the end; %.0f s in all\n", loadAverage().c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "tool_bench: %s\n", error.what());
    return 1;
}

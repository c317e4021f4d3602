// Timing on a machine that others share: every figure is the best of many runs, taken in turns with the figures it is
// compared with, so that a busy spell slows all of them alike.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vl::bench {

/// Runs of each measured thing; at least 20, as the floor needs.
inline constexpr int kRuns = 21;

template <class Work>
double milliseconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The times of one measured thing.
struct Runs {
    std::vector<double> times;

    double best() const { return *std::ranges::min_element(times); }
    double median() const {
        std::vector<double> sorted = times;
        std::ranges::sort(sorted);
        return sorted[sorted.size() / 2];
    }
    /// How far the median lies above the best, as a share of the best.
    double spread() const { return median() / best() - 1; }
};

/// Runs each piece of work once to warm it, then `runs` times in turns, and returns their times in the same order.
inline std::vector<Runs> interleaved(const std::vector<std::function<void()>>& works, int runs = kRuns) {
    for (const auto& work : works) work();
    std::vector<Runs> result(works.size());
    for (int run = 0; run < runs; ++run) {
        for (size_t i = 0; i < works.size(); ++i) result[i].times.push_back(milliseconds(works[i]));
    }
    return result;
}

inline void printMachine() {
    std::printf("%u cores; best of %d interleaved runs, spread = median / best - 1\n",
                std::thread::hardware_concurrency(), kRuns);
}

}  // namespace vl::bench

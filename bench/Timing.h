#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace vl::bench {

template <class Work>
double milliseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The median time of several runs, after one that does not count.
template <class Work>
double medianMilliseconds(int runs, Work work) {
    work();
    std::vector<double> times(runs);
    for (double& time : times) time = milliseconds(work);
    return median(times);
}

}  // namespace vl::bench

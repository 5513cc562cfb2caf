/*
 * Timing helpers for the benchmarks: elapsed microseconds on a steady clock, which wall-clock
 * adjustments cannot disturb, and a one-line summary of the samples.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

/// Prints the median, 99th percentile and maximum of `samples` (microseconds).
inline void printDistribution(const char* what, std::vector<double> samples) {
    // With no samples, size() - 1 would wrap around and back() would be undefined.
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    // Picks by rank without interpolating: 5000 samples give index 4950 for 0.99, and 20 give 19,
    // the maximum.
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1,
                                static_cast<size_t>(q * static_cast<double>(samples.size())))];
    };
    std::printf("%-34s median %9.1f us   p99 %9.1f us   max %9.1f us   (%zu samples)\n", what,
                at(0.5), at(0.99), samples.back(), samples.size());
}

}  // namespace bench

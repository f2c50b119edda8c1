// Timing and reporting shared by the benchmarks: medians of interleaved runs,
// so that a figure and its reference see the same machine.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median seconds of each of two jobs, about `runs` runs each. They take
// turns in batches, so that each runs in its own steady state (one job's
// data does not evict the other's on every run) while both see the same
// machine; the first run of each batch warms up and is not counted.
inline std::pair<double, double> TimePair(int runs, const std::function<void()>& a, const std::function<void()>& b)
{
    constexpr int kBatch = 4;
    std::vector<double> ta, tb;
    for (int done = 0; done < runs; done += kBatch - 1)
        for (auto [job, times] : {std::pair{&a, &ta}, std::pair{&b, &tb}})
            for (int i = 0; i < kBatch; ++i) {
                const auto t = std::chrono::steady_clock::now();
                (*job)();
                if (i > 0)
                    times->push_back(SecondsSince(t));
            }
    return {Median(ta), Median(tb)};
}

// Two medians in milliseconds, and their ratio against its target.
inline void PrintComparison(const char* what, double seconds, const char* reference, double referenceSeconds,
                            double target)
{
    std::printf("%-26s median %8.2f ms\n", what, seconds * 1e3);
    std::printf("%-26s median %8.2f ms\n", reference, referenceSeconds * 1e3);
    std::printf("%-33s %8.3f (target <= %.2f)\n", "ratio", seconds / referenceSeconds, target);
}

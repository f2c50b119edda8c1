// Timing and reporting shared by the benchmarks that run under Wine.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// Two medians in milliseconds, and their ratio against its target.
inline void PrintComparison(const char* what, double seconds, const char* reference, double referenceSeconds,
                            double target)
{
    std::printf("%-26s median %8.2f ms\n", what, seconds * 1e3);
    std::printf("%-26s median %8.2f ms\n", reference, referenceSeconds * 1e3);
    std::printf("%-33s %8.3f (target <= %.2f)\n", "ratio", seconds / referenceSeconds, target);
}

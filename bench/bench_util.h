// Timing and table output shared by the benchmark programs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace bench {

// Best wall time in seconds of `runs` calls of fn.
template <typename Fn>
double BestOf(int runs, Fn&& fn)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

// Bytes per second of memcpy between two buffers of `bytes` (already touched).
inline double MemcpyBandwidth(std::size_t bytes)
{
    std::vector<unsigned char> a(bytes, 1), b(bytes, 2);
    const double t = BestOf(5, [&] {
        std::memcpy(b.data(), a.data(), bytes);
        asm volatile("" ::"r"(b.data()) : "memory");
    });
    return static_cast<double>(bytes) / t;
}

// One row of the results table: what was measured, by whom, the figure and its unit, a note.
inline void Row(const std::string& what, const std::string& who, double value, const std::string& unit,
                const std::string& note = {})
{
    std::printf("| %-44s | %-16s | %12.2f | %-8s | %s |\n", what.c_str(), who.c_str(), value, unit.c_str(),
                note.c_str());
    std::fflush(stdout);
}

// Peak resident memory of this process so far, in MiB.
inline double PeakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

} // namespace bench

#ifndef BENCH_SUPPORT_SIDEBYSIDE_H
#define BENCH_SUPPORT_SIDEBYSIDE_H
//------------------------------------------------------------------------------
//  A project path and a raw program of our own doing the same work with the
//  same library, timed in alternating rounds of process CPU time so that a
//  busy machine weighs on both alike. The ratio of the fastest round of
//  each is reported as the counter "ratio" (project / raw), the raw time
//  per call as "raw_us".
//
//  With OSTREL_BENCH_SMOKE set (the "bench" tests) each side runs one call
//  once: the run only shows that both still work.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace sidebyside
{
/// the run only checks that the benchmarks work
inline bool Smoke()
{
    const char* value = getenv("OSTREL_BENCH_SMOKE");
    return value && value[0];
}

/// CPU seconds of the process (helper threads a library starts count too)
inline double ThreadSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

/// CPU seconds of n calls; `after`, when given, runs untimed after each
inline double Time(const std::function<void()>& f, int n, const std::function<void()>& after = nullptr)
{
    if (after)
    {
        double sum = 0.0;
        for (int i = 0; i < n; i++)
        {
            const double start = ThreadSeconds();
            f();
            sum += ThreadSeconds() - start;
            after();
        }
        return sum;
    }
    const double start = ThreadSeconds();
    for (int i = 0; i < n; i++)
    {
        f();
    }
    return ThreadSeconds() - start;
}

/// project time over raw time for callsPerRound calls of each, best of
/// rounds; also sets "ratio" and "raw_us" on the state. `undo`, when given,
/// runs untimed after each project call (removing what a load made).
inline double Report(benchmark::State& state, const std::function<void()>& project,
                     const std::function<void()>& raw, int callsPerRound, int rounds = 7,
                     const std::function<void()>& undo = nullptr)
{
    if (Smoke())
    {
        callsPerRound = 1;
        rounds = 1;
    }
    // warm both: caches, lazily built tables, prepared statements
    project();
    if (undo)
    {
        undo();
    }
    raw();
    double bestProject = 1e30;
    double bestRaw = 1e30;
    for (int round = 0; round < rounds; round++)
    {
        bestProject = std::min(bestProject, Time(project, callsPerRound, undo));
        bestRaw = std::min(bestRaw, Time(raw, callsPerRound));
    }
    const double ratio = bestProject / std::max(bestRaw, 1e-12);
    state.counters["ratio"] = ratio;
    state.counters["raw_us"] = 1e6 * bestRaw / callsPerRound;
    return ratio;
}
}
#endif

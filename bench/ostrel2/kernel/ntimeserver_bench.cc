//------------------------------------------------------------------------------
//  Reading the clock: nearly every timed piece of the engine does it.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"

#include <benchmark/benchmark.h>

// The kernel server lives for the whole loop, and the time server is taken through Instance while
// it exists. The fixed 10,000,000 iterations steady the very short per-call time.
static void BM_GetTime(benchmark::State& state)
{
    nKernelServer ks;
    nTimeServer* time = nTimeServer::Instance();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(time->GetTime());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetTime)->Iterations(10000000);

static void BM_GetTimeLocked(benchmark::State& state)
{
    nKernelServer ks;
    nTimeServer* time = nTimeServer::Instance();
    // The same read as BM_GetTime, but with LockDeltaT(0.04) set before the loop.
    time->LockDeltaT(0.04);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(time->GetTime());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetTimeLocked)->Iterations(10000000);

//------------------------------------------------------------------------------
//  Object tree and command table lookups. The lookup among siblings runs
//  beside a raw hash map of our own from the siblings' names to the objects;
//  "ratio" is the kernel lookup's CPU time over the map's.
//------------------------------------------------------------------------------
#include "support/sidebyside.h"

#include "kernel/nclass.h"
#include "kernel/nkernelserver.h"
#include "kernel/nroot.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

static void BM_LookupServerPath(benchmark::State& state)
{
    nKernelServer ks;
    ks.New("nroot", "/sys/servers/gfx");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ks.Lookup("/sys/servers/gfx"));
    }
}
BENCHMARK(BM_LookupServerPath);

static void BM_LookupAmongSiblings(benchmark::State& state)
{
    nKernelServer ks;
    const int numSiblings = int(state.range(0));
    for (int i = 0; i < numSiblings; i++)
    {
        ks.New("nroot", ("/many/n" + std::to_string(i)).c_str());
    }
    // the last sibling: a child search walks the whole list
    const std::string last = "/many/n" + std::to_string(numSiblings - 1);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ks.Lookup(last.c_str()));
    }
    std::unordered_map<std::string, nRoot*> raw;
    nRoot* many = ks.Lookup("/many");
    for (nRoot* child = many->GetHead(); child; child = child->GetSucc())
    {
        raw.emplace(child->GetName(), child);
    }
    const std::string lastName = "n" + std::to_string(numSiblings - 1);
    sidebyside::Report(
        state, [&] { benchmark::DoNotOptimize(ks.Lookup(last.c_str())); },
        [&] {
            auto it = raw.find(lastName);
            benchmark::DoNotOptimize(it->second);
        },
        20000);
}
BENCHMARK(BM_LookupAmongSiblings)->Arg(10)->Arg(1000)->Arg(10000);

static void BM_FindCmdByName(benchmark::State& state)
{
    nKernelServer ks;
    nClass* env = ks.FindClass("nenv");
    for (auto _ : state)
    {
        // an nObject command: the search passes nenv and nroot first
        benchmark::DoNotOptimize(env->FindCmdByName("getclasses"));
    }
}
BENCHMARK(BM_FindCmdByName);

static void BM_FindCmdById(benchmark::State& state)
{
    nKernelServer ks;
    nClass* env = ks.FindClass("nenv");
    const nFourCC id = N_FOURCC('G', 'C', 'L', 'L');
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(env->FindCmdById(id));
    }
}
BENCHMARK(BM_FindCmdById);

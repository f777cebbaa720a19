#include "util/nhashlist.h"
#include "util/nhashmap2.h"
#include "util/nkeyarray.h"
#include "util/nstring.h"

#include <benchmark/benchmark.h>

#include <vector>

// The entity registry: lookups by unique id among many entities.
static void BM_KeyArrayLookup(benchmark::State& state)
{
    const int numKeys = int(state.range(0));
    nKeyArray<void*> registry(numKeys, 1024);
    for (int i = 0; i < numKeys; i++)
    {
        // ids are handed out upwards, with gaps where entities died
        registry.Add(i * 3 + 1, nullptr);
    }
    uint probe = 12345;
    for (auto _ : state)
    {
        probe = probe * 1664525u + 1013904223u;
        const int key = int(probe % uint(numKeys * 3));
        benchmark::DoNotOptimize(registry.HasKey(key) ? registry.FindIndex(key) : -1);
    }
}
BENCHMARK(BM_KeyArrayLookup)->Arg(100000);

// The class registry: a few hundred class names in 64 buckets.
static void BM_HashListFindClassName(benchmark::State& state)
{
    const int numNames = int(state.range(0));
    nHashList list(64);
    std::vector<nHashNode*> nodes;
    std::vector<nString> names;
    for (int i = 0; i < numNames; i++)
    {
        nString name;
        name.Format("n%sclass%d", (i & 1) ? "d3d9" : "scene", i);
        names.push_back(name);
        nodes.push_back(new nHashNode(name.Get()));
        list.AddTail(nodes.back());
    }
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(list.Find(names[i].Get()));
        i = (i + 7) % names.size();
    }
    list.DeleteAllNodes();
}
BENCHMARK(BM_HashListFindClassName)->Arg(300);

// Collision-sound times: one lookup per touching pair of shapes.
static void BM_HashMap2PairLookup(benchmark::State& state)
{
    nHashMap2<double> times(0.0);
    times.Rehash(32);
    std::vector<uintptr_t> shapes;
    for (uintptr_t i = 0; i < 200; i++)
    {
        shapes.push_back(0x10000 + i * 64);
    }
    size_t i = 0;
    for (auto _ : state)
    {
        const uintptr_t pair[2] = {shapes[i % 200], shapes[(i * 13 + 1) % 200]};
        benchmark::DoNotOptimize(times.Add(pair, sizeof(pair)));
        i++;
    }
}
BENCHMARK(BM_HashMap2PairLookup);

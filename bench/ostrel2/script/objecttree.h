#ifndef BENCH_OSTREL2_SCRIPT_OBJECTTREE_H
#define BENCH_OSTREL2_SCRIPT_OBJECTTREE_H
//------------------------------------------------------------------------------
//  The object tree the object file benchmarks save and load, the same for
//  every file format so their numbers compare; the kernel's persist server
//  decides the format.
//------------------------------------------------------------------------------
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace objecttree
{
/// a fresh folder below /tmp; /tmp itself when none can be made
inline std::string TempFolder()
{
    char pattern[] = "/tmp/ostrel-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? std::string(made) : std::string("/tmp");
}

/// 10 groups of 100 variables (1010 objects below the root)
inline nRoot* Build(nKernelServer& ks)
{
    nRoot* root = ks.New("nroot", "/bench/tree");
    for (int g = 0; g < 10; g++)
    {
        for (int i = 0; i < 100; i++)
        {
            const std::string path = "/bench/tree/g" + std::to_string(g) + "/v" + std::to_string(i);
            static_cast<nEnv*>(ks.New("nenv", path.c_str()))->SetS("a value with \"quotes\" and $dollars");
        }
    }
    return root;
}

/// times saving the tree to one file, over and over
inline void SaveLoop(benchmark::State& state, nKernelServer& ks)
{
    nRoot* tree = Build(ks);
    const std::string folder = TempFolder();
    const std::string path = folder + "/tree.o2";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(tree->SaveAs(path.c_str()));
    }
    unlink(path.c_str());
    rmdir(folder.c_str());
}

/// times loading the saved tree; releasing each copy is not timed
inline void LoadLoop(benchmark::State& state, nKernelServer& ks)
{
    nRoot* tree = Build(ks);
    const std::string folder = TempFolder();
    const std::string path = folder + "/tree.o2";
    tree->SaveAs(path.c_str());
    tree->Release();
    ks.SetCwd(ks.Lookup("/bench"));
    for (auto _ : state)
    {
        nObject* loaded = ks.Load(path.c_str());
        state.PauseTiming();
        loaded->Release();
        state.ResumeTiming();
    }
    unlink(path.c_str());
    rmdir(folder.c_str());
}
}

#endif

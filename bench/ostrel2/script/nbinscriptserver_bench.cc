//------------------------------------------------------------------------------
//  Saving and loading object trees as binary object files (the same tree
//  as the Tcl object file benchmarks, for comparison).
//------------------------------------------------------------------------------
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "script/nbinscriptserver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

N_DECLARE_CLASS(nBinScriptServer)

namespace
{
/// a kernel whose persist server saves binary object files
void OpenBinarySaver(nKernelServer& ks)
{
    ks.AddModule("nbinscriptserver", n_init_nBinScriptServer, n_new_nBinScriptServer);
    ks.GetPersistServer()->SetSaverClass("nbinscriptserver");
}

std::string TempFolder()
{
    char pattern[] = "/tmp/ostrel-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? std::string(made) : std::string("/tmp");
}

/// 10 groups of 100 variables (1010 objects below the root)
nRoot* BuildTree(nKernelServer& ks)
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
}

static void BM_BinSaveTree(benchmark::State& state)
{
    nKernelServer ks;
    OpenBinarySaver(ks);
    nRoot* tree = BuildTree(ks);
    const std::string folder = TempFolder();
    const std::string path = folder + "/tree.o2";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(tree->SaveAs(path.c_str()));
    }
    unlink(path.c_str());
    rmdir(folder.c_str());
}
BENCHMARK(BM_BinSaveTree)->Unit(benchmark::kMillisecond);

static void BM_BinLoadTree(benchmark::State& state)
{
    nKernelServer ks;
    OpenBinarySaver(ks);
    nRoot* tree = BuildTree(ks);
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
BENCHMARK(BM_BinLoadTree)->Unit(benchmark::kMillisecond);

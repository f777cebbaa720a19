//------------------------------------------------------------------------------
//  Tcl command dispatch to engine objects, and saving and loading object
//  trees as Tcl object files.
//------------------------------------------------------------------------------
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "script/ntclserver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

N_DECLARE_CLASS(nTclServer)

namespace
{
/// a kernel with the Tcl server at its usual place
nTclServer* OpenScripting(nKernelServer& ks)
{
    ks.AddModule("ntclserver", n_init_nTclServer, n_new_nTclServer);
    return static_cast<nTclServer*>(ks.New("ntclserver", "/sys/servers/script"));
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

static void BM_TclDispatchToObject(benchmark::State& state)
{
    nKernelServer ks;
    nTclServer* tcl = OpenScripting(ks);
    ks.New("nenv", "/bench/e");
    const int num = 100000;
    const std::string script =
        "for {set i 0} {$i < " + std::to_string(num) + "} {incr i} { /bench/e.seti $i }";
    nString result;
    for (auto _ : state)
    {
        tcl->Run(script.c_str(), result);
    }
    state.SetItemsProcessed(state.iterations() * num);
}
BENCHMARK(BM_TclDispatchToObject)->Unit(benchmark::kMillisecond);

static void BM_SaveTree(benchmark::State& state)
{
    nKernelServer ks;
    OpenScripting(ks);
    nRoot* tree = BuildTree(ks);
    const std::string path = TempFolder() + "/tree.o2";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(tree->SaveAs(path.c_str()));
    }
    unlink(path.c_str());
}
BENCHMARK(BM_SaveTree)->Unit(benchmark::kMillisecond);

static void BM_LoadTree(benchmark::State& state)
{
    nKernelServer ks;
    OpenScripting(ks);
    nRoot* tree = BuildTree(ks);
    const std::string path = TempFolder() + "/tree.o2";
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
}
BENCHMARK(BM_LoadTree)->Unit(benchmark::kMillisecond);

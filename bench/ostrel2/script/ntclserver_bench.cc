//------------------------------------------------------------------------------
//  Tcl command dispatch to engine objects, and saving and loading object
//  trees as Tcl object files.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "script/ntclserver.h"

#include "objecttree.h"

#include <benchmark/benchmark.h>

#include <string>

N_DECLARE_CLASS(nTclServer)

namespace
{
/// a kernel with the Tcl server at its usual place
nTclServer* OpenScripting(nKernelServer& ks)
{
    ks.AddModule("ntclserver", n_init_nTclServer, n_new_nTclServer);
    return static_cast<nTclServer*>(ks.New("ntclserver", "/sys/servers/script"));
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
    objecttree::SaveLoop(state, ks);
}
BENCHMARK(BM_SaveTree)->Unit(benchmark::kMillisecond);

static void BM_LoadTree(benchmark::State& state)
{
    nKernelServer ks;
    OpenScripting(ks);
    objecttree::LoadLoop(state, ks);
}
BENCHMARK(BM_LoadTree)->Unit(benchmark::kMillisecond);

//------------------------------------------------------------------------------
//  Saving and loading object trees as binary object files (the same tree
//  as the Tcl object file benchmarks, for comparison).
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "script/nbinscriptserver.h"

#include "objecttree.h"

#include <benchmark/benchmark.h>

N_DECLARE_CLASS(nBinScriptServer)

namespace
{
/// a kernel whose persist server saves binary object files
void OpenBinarySaver(nKernelServer& ks)
{
    ks.AddModule("nbinscriptserver", n_init_nBinScriptServer, n_new_nBinScriptServer);
    ks.GetPersistServer()->SetSaverClass("nbinscriptserver");
}
}

static void BM_BinSaveTree(benchmark::State& state)
{
    nKernelServer ks;
    OpenBinarySaver(ks);
    objecttree::SaveLoop(state, ks);
}
BENCHMARK(BM_BinSaveTree)->Unit(benchmark::kMillisecond);

static void BM_BinLoadTree(benchmark::State& state)
{
    nKernelServer ks;
    OpenBinarySaver(ks);
    objecttree::LoadLoop(state, ks);
}
BENCHMARK(BM_BinLoadTree)->Unit(benchmark::kMillisecond);

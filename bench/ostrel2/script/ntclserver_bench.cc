//------------------------------------------------------------------------------
//  Tcl command dispatch to engine objects, and saving and loading object
//  trees as Tcl object files. The dispatch runs beside a bare Tcl C command
//  of our own doing the same work (read an integer, keep it); "ratio" is the
//  dispatch's CPU time over the bare command's, both called from the same
//  Tcl loop.
//------------------------------------------------------------------------------
#include "support/sidebyside.h"

#include "kernel/nkernelserver.h"
#include "script/ntclserver.h"

#include "objecttree.h"

#include <benchmark/benchmark.h>
#include <tcl.h>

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

int rawValue = 0;

/// the bare command: one integer argument kept, an empty result
int RawSetICmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if ((objc != 2) || (TCL_OK != Tcl_GetIntFromObj(interp, objv[1], &rawValue)))
    {
        return TCL_ERROR;
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

/// a compiled procedure that calls the command num times
std::string LoopProc(const char* procName, int num, const char* command)
{
    return std::string("proc ") + procName + " {} { for {set i 0} {$i < " + std::to_string(num) +
           "} {incr i} { " + command + " $i } }";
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

    // both loops compiled once, as the game's procedures are
    Tcl_CreateObjCommand(tcl->GetInterp(), "rawseti", RawSetICmd, nullptr, nullptr);
    tcl->Run(LoopProc("projectloop", 10000, "/bench/e.seti").c_str(), result);
    tcl->Run(LoopProc("rawloop", 10000, "rawseti").c_str(), result);
    sidebyside::Report(
        state, [&] { tcl->Run("projectloop", result); }, [&] { tcl->Run("rawloop", result); }, 5);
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

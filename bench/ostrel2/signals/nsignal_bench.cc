//------------------------------------------------------------------------------
//  Signal emission: one emitter, its signal bound to a command of each of
//  N targets.
//------------------------------------------------------------------------------
#include "kernel/nclass.h"
#include "kernel/nkernelserver.h"
#include "kernel/nroot.h"
#include "signals/nsignal.h"

#include <benchmark/benchmark.h>

#include <string>

// Every iteration emits the signal once, so the cost measured grows with the number of bindings
// given as the benchmark argument.
static void BM_EmitToBindings(benchmark::State& state)
{
    nKernelServer ks;
    nClass* rootClass = ks.FindClass("nroot");
    // The signal is declared on the nroot class with a full prototype string. It is then fetched
    // by the bare name "onvalue", which is also the name passed to BindSignal below.
    rootClass->AddSignal("v_onvalue_i", N_FOURCC('O', 'V', 'A', 'L'));
    nSignal* signal = rootClass->FindSignalByName("onvalue");
    nRoot* emitter = ks.New("nroot", "/emitter");
    const int numBindings = int(state.range(0));
    for (int i = 0; i < numBindings; i++)
    {
        // The targets are nenv objects, which have the "seti" command that each binding names.
        nRoot* target = ks.New("nenv", ("/targets/t" + std::to_string(i)).c_str());
        emitter->BindSignal("onvalue", target, "seti", i);
    }
    int value = 0;
    for (auto _ : state)
    {
        signal->EmitArgs(emitter, value++);
    }
    // Items count one call per binding per emission. At 100 bindings, one iteration adds 100
    // items.
    state.SetItemsProcessed(state.iterations() * numBindings);
}
BENCHMARK(BM_EmitToBindings)->Arg(1)->Arg(10)->Arg(100);

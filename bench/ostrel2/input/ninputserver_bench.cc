//------------------------------------------------------------------------------
//  One input frame: M mappings over the keyboard's channels with mixed
//  modifiers and shared states, E key events linked, Trigger, flush. Every
//  mapping looks at every event, so a frame costs M x E matches.
//------------------------------------------------------------------------------
#include "input/directinput8package.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "kernel/nkernelserver.h"

#include <benchmark/benchmark.h>

#include <string>

// The mappings are built once. Each iteration links E key events, triggers, then flushes, so the
// per-frame cost scales with mappings times events.
static void BM_InputFrame(benchmark::State& state)
{
    nKernelServer ks;
    ks.AddPackage(DirectInput8Package);
    nInputServer* input = static_cast<nInputServer*>(ks.New("ninputserver", "/sys/servers/input"));
    const int numMappings = int(state.range(0));
    const int numEvents = int(state.range(1));
    const char* const modifiers[] = {".down", ".up", ".pressed", ".double", ".long", ""};
    const int numKeys = N_KEY_LAST - N_KEY_FIRST + 1;

    input->BeginMap();
    for (int i = 0; i < numMappings; i++)
    {
        // The key cycles through every key code. The modifier advances once per full pass over the
        // keys, so mapping numKeys + 3 maps key N_KEY_FIRST + 3 with ".up".
        const std::string channel =
            std::string("keyb0:") + nKeyToName(N_KEY_FIRST + i % numKeys) + modifiers[(i / numKeys) % 6];
        // Only 50 state names exist, so mappings i and i + 50 feed the same state.
        const std::string stateName = "state" + std::to_string(i % 50);
        input->Map(channel.c_str(), stateName.c_str());
    }
    input->EndMap();

    double time = 10.0;
    for (auto _ : state)
    {
        for (int i = 0; i < numEvents; i++)
        {
            nInputEvent* e = input->NewEvent();
            // Events alternate down and up, and the key advances every two events: events 0 and 1
            // press and release N_KEY_FIRST, then events 2 and 3 do the same for the next key.
            e->SetType((i & 1) ? nInputEvent::KeyUp : nInputEvent::KeyDown);
            e->SetDeviceId(nInputEvent::Keyboard);
            e->SetKey(N_KEY_FIRST + (i / 2) % numKeys);
            input->LinkEvent(e);
        }
        input->Trigger(time += 0.016);
        input->FlushEvents();
        // Reading state0 each frame keeps the triggered results observed.
        benchmark::DoNotOptimize(input->GetButton("state0"));
    }
    // The items are the M x E matches of a frame.
    state.SetItemsProcessed(state.iterations() * int64_t(numMappings) * numEvents);
    input->Release();
}
BENCHMARK(BM_InputFrame)->Args({200, 500})->Unit(benchmark::kMicrosecond);

//------------------------------------------------------------------------------
//  The DirectInput server's frame with four devices (keyboard, mouse, two
//  SDL virtual joysticks) that each buffered a full 512 records: reading
//  them, the device objects' events, the input server's frame and the
//  flush. Pushing the SDL events that make the records is not timed.
//------------------------------------------------------------------------------
#include "input/directinput8package.h"
#include "input/ndi8server.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace
{
void Push(SDL_Event e)
{
    SDL_PushEvent(&e);
}

/// 512 records for each device: key presses, mouse moves, joystick buttons
void FillDevices(const SDL_JoystickID* joysticks, int numJoysticks)
{
    for (int i = 0; i < 512; i++)
    {
        SDL_Event e = {};
        e.type = (i & 1) ? SDL_KEYUP : SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        Push(e);
        e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = (i & 1) ? 3 : -3;
        Push(e);
        for (int j = 0; j < numJoysticks; j++)
        {
            e = {};
            e.type = (i & 1) ? SDL_JOYBUTTONUP : SDL_JOYBUTTONDOWN;
            e.jbutton.which = joysticks[j];
            e.jbutton.button = uint8_t((i / 2) % 4);
            Push(e);
        }
    }
    // the watch has seen them; nobody else reads SDL's queue here
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
}

static void BM_DI8ServerFrame(benchmark::State& state)
{
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    const int numJoysticks = 2;
    SDL_Joystick* sticks[numJoysticks] = {};
    SDL_JoystickID ids[numJoysticks] = {};
    for (int j = 0; j < numJoysticks; j++)
    {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
        sticks[j] = SDL_JoystickOpen(index);
        ids[j] = SDL_JoystickInstanceID(sticks[j]);
    }
    {
        nKernelServer ks;
        ks.AddPackage(DirectInput8Package);
        static_cast<nEnv*>(ks.New("nenv", "/sys/env/hwnd"))->SetI(1);
        nDI8Server* input = static_cast<nDI8Server*>(ks.New("ndi8server", "/sys/servers/input"));
        input->Open();
        double time = 10.0;
        for (auto _ : state)
        {
            state.PauseTiming();
            FillDevices(ids, numJoysticks);
            state.ResumeTiming();
            input->Trigger(time += 0.016);
            input->FlushEvents();
        }
        state.SetItemsProcessed(state.iterations() * int64_t(512) * (2 + numJoysticks));
        input->Release();
    }
    for (int j = 0; j < numJoysticks; j++)
    {
        SDL_JoystickClose(sticks[j]);
        SDL_JoystickDetachVirtual(0);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
BENCHMARK(BM_DI8ServerFrame)->Unit(benchmark::kMicrosecond);

//------------------------------------------------------------------------------
//  The Direct3D 9 server on the GL device, headless on llvmpipe at
//  1024 x 768: one presented frame (begin, clear, end, present; ms per
//  frame), and one Alt+Enter cycle through the window's messages (windowed
//  -> full screen -> windowed: the device and its surfaces made twice).
//------------------------------------------------------------------------------
#include "gfx2/direct3d9package.h"
#include "gfx2/nd3d9server.h"
#include "input/directinput8package.h"
#include "kernel/ndefaultloghandler.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "platform/window/virtualkey.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
class QuietLog : public nDefaultLogHandler
{
public:
    void Print(const char*, va_list) override {}
};

void Packages(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    DirectInput8Package(ks);
}

/// a kernel with an open 1024 x 768 display on the GL device
class Display
{
public:
    Display()
    {
        setenv("OSTREL_GFX_DEVICE", "gl", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        this->ks = new nKernelServer;
        this->ks->AddPackage(Packages);
        this->ks->SetLogHandler(&this->log);
        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->ks->New("ninputserver", "/sys/servers/input");
        this->gfx = static_cast<nD3D9Server*>(this->ks->New("nd3d9server", "/sys/servers/gfx"));
        this->gfx->SetDisplayMode(
            nDisplayMode2("bench", nDisplayMode2::Windowed, 0, 0, 1024, 768, false, true, "Icon"));
        this->gfx->OpenDisplay();
    }
    ~Display()
    {
        this->gfx->Release();
        this->ks->SetLogHandler(nullptr);
        delete this->ks;
    }

    QuietLog log;
    nKernelServer* ks;
    nD3D9Server* gfx;
};

void BM_PresentFrame1024x768(benchmark::State& state)
{
    Display d;
    for (auto _ : state)
    {
        if (d.gfx->BeginFrame())
        {
            d.gfx->BeginScene();
            d.gfx->Clear(nGfxServer2::AllBuffers, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0);
            d.gfx->EndScene();
            d.gfx->PresentScene();
            d.gfx->EndFrame();
        }
    }
}
BENCHMARK(BM_PresentFrame1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AltEnterCycle(benchmark::State& state)
{
    Display d;
    nD3D9WindowHandler& handler = d.gfx->GetWindowHandler();
    const uint32_t window = handler.GetHwnd();
    for (auto _ : state)
    {
        for (int i = 0; i < 2; i++)
        {
            handler.GetMessageQueue().KeyDown(window, platform::window::VkReturn, platform::window::ModAlt);
            d.gfx->Trigger();
        }
    }
}
BENCHMARK(BM_AltEnterCycle)->Unit(benchmark::kMillisecond)->UseRealTime();
}

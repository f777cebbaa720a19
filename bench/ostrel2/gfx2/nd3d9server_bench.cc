//------------------------------------------------------------------------------
//  The Direct3D 9 server on the GL device, headless on llvmpipe at
//  1024 x 768: one presented frame (begin, clear, end, present; ms per
//  frame), and one Alt+Enter cycle through the window's messages (windowed
//  -> full screen -> windowed: the device and its surfaces made twice).
//------------------------------------------------------------------------------
#include "platform/window/virtualkey.h"
#include "support/enginescene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
void BM_PresentFrame1024x768(benchmark::State& state)
{
    enginescene::Display d(engineworld::DeviceKind::GL);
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
    enginescene::Display d(engineworld::DeviceKind::GL);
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

//------------------------------------------------------------------------------
//  Frame capture on the GL device, headless on llvmpipe at 1024 x 768: one
//  rendered frame written as the next JPEG file of a capture (read back,
//  encoded, written). Reports captured frames per second.
//------------------------------------------------------------------------------
#include "misc/ncaptureserver.h"
#include "support/enginescene.h"
#include "support/testenv.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_CaptureFrame1024x768(benchmark::State& state)
{
    enginescene::Display d(engineworld::DeviceKind::GL);
    auto* capture = static_cast<nCaptureServer*>(d.ks->New("ncaptureserver", "/sys/servers/capture"));
    capture->SetBaseDirectory(testenv::MakeTempDir("capturebench").c_str());
    if (!capture->Start())
    {
        state.SkipWithError("no capture folder");
        return;
    }
    float shade = 0.0f;
    for (auto _ : state)
    {
        if (d.gfx->BeginFrame())
        {
            d.gfx->BeginScene();
            shade = shade > 1.0f ? 0.0f : shade + 0.01f;
            d.gfx->Clear(nGfxServer2::AllBuffers, shade, 0.5f, 0.75f, 1.0f, 1.0f, 0);
            d.gfx->EndScene();
            d.gfx->PresentScene();
            d.gfx->EndFrame();
        }
        capture->Trigger();
    }
    state.SetItemsProcessed(state.iterations());
    capture->Stop();
    capture->Release();
}
BENCHMARK(BM_CaptureFrame1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();
}

#include "d3d9test.h"
#include "file/nfileserver2.h"
#include "gfx2/direct3d9package.h"
#include "input/directinput8package.h"
#include "kernel/ostrel2package.h"

#include <cstdlib>

N_IMPLEMENT_CLASS(nTestDeviceResource, "nresource")
N_IMPLEMENT_CLASS(nRecordingShader, "nshader2")

namespace
{
void D3D9TestPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    DirectInput8Package(ks);
    N_ADD_MODULE(ks, "ntestdeviceresource", nTestDeviceResource);
    N_ADD_MODULE(ks, "nrecordingshader", nRecordingShader);
}
}

void D3D9Test::SetUp()
{
    setenv("OSTREL_GFX_DEVICE", this->DeviceKind(), 1);
    // llvmpipe renders the same pixels for a fixed thread count
    setenv("LP_NUM_THREADS", "1", 1);
    this->ks = new nKernelServer;
    this->ks->AddPackage(D3D9TestPackage);
    this->log = new testenv::CaptureLog;
    this->ks->SetLogHandler(this->log);
    // the device loads its base effects from there
    nFileServer2::Instance()->SetAssign("shaders", (testenv::SourceDir() + "/data/shaders/").c_str());
    this->resourceServer = static_cast<nResourceServer*>(this->ks->New("nresourceserver", "/sys/servers/resource"));
    this->input = static_cast<nInputServer*>(this->ks->New("ninputserver", "/sys/servers/input"));
    this->gfx = static_cast<nD3D9Server*>(this->ks->New("nd3d9server", "/sys/servers/gfx"));
    this->gfx->SetDisplayMode(Mode(nDisplayMode2::Windowed));
}

void D3D9Test::TearDown()
{
    // the server closes its display and window while the resource server lives
    this->gfx->Release();
    this->ks->SetLogHandler(nullptr);
    delete this->ks;
    delete this->log;
}

nDisplayMode2 D3D9Test::Mode(nDisplayMode2::Type type, int w, int h)
{
    return nDisplayMode2("Ostrel2 test", type, 0, 0, ushort(w), ushort(h), false, true, "Icon");
}

platform::gfx::NullAdapter* D3D9Test::Adapter()
{
    return dynamic_cast<platform::gfx::NullAdapter*>(this->gfx->GetD3D());
}

platform::gfx::NullDevice* D3D9Test::Device()
{
    return dynamic_cast<platform::gfx::NullDevice*>(this->gfx->GetD3DDevice());
}

void D3D9Test::ClearFrame(float r, float g, float b)
{
    ASSERT_TRUE(this->gfx->BeginFrame());
    ASSERT_TRUE(this->gfx->BeginScene());
    this->gfx->Clear(nGfxServer2::AllBuffers, r, g, b, 1.0f, 1.0f, 0);
    this->gfx->EndScene();
    this->gfx->PresentScene();
    this->gfx->EndFrame();
}

bool D3D9Test::Pump()
{
    return this->gfx->Trigger();
}

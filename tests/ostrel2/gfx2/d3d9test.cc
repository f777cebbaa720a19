/*
 * Sets up the shared D3D9 fixture and its helpers. SetUp picks the null or GL device from
 * DeviceKind and registers the two test classes. It then starts the world with the gfx server and
 * caches the kernel, the log, and the resource, input and gfx servers. Adapter and Device downcast
 * what the gfx server holds, while ClearFrame and Pump each drive one frame or one trigger through
 * it.
 */
#include "d3d9test.h"

#include <cstring>

N_IMPLEMENT_CLASS(nTestDeviceResource, "nresource")
N_IMPLEMENT_CLASS(nRecordingShader, "nshader2")

namespace
{
void D3D9TestPackage(nKernelServer* ks)
{
    N_ADD_MODULE(ks, "ntestdeviceresource", nTestDeviceResource);
    N_ADD_MODULE(ks, "nrecordingshader", nRecordingShader);
}
}

void D3D9Test::SetUp()
{
    // Only the exact string "gl" selects the GL device; any other kind, "GL" included, gets the
    // null device.
    this->world.SetDevice(0 == strcmp("gl", this->DeviceKind()) ? engineworld::DeviceKind::GL
                                                                  : engineworld::DeviceKind::Null);
    // Registers nTestDeviceResource and nRecordingShader under these names so the kernel can
    // create them by class name.
    this->world.AddClasses(D3D9TestPackage);
    // the device's record and pixels are what these tests read
    this->world.KeepOnNullDevice(true, true);
    this->world.Start({nServerTable::Gfx});
    this->ks = this->world.Kernel();
    this->log = &this->world.Log();
    this->resourceServer = this->world.Get<nResourceServer>(nServerTable::Resource);
    this->input = this->world.Get<nInputServer>(nServerTable::Input);
    this->gfx = this->world.Gfx();
}

nDisplayMode2 D3D9Test::Mode(nDisplayMode2::Type type, int w, int h)
{
    // w and h are cast to ushort, so values above 65535 wrap.
    return nDisplayMode2("Ostrel2 test", type, 0, 0, ushort(w), ushort(h), false, true, "Icon");
}

platform::gfx::NullAdapter* D3D9Test::Adapter()
{
    // dynamic_cast yields null when the adapter held is not a NullAdapter.
    return dynamic_cast<platform::gfx::NullAdapter*>(this->gfx->GetD3D());
}

platform::gfx::NullDevice* D3D9Test::Device()
{
    return dynamic_cast<platform::gfx::NullDevice*>(this->gfx->GetD3DDevice());
}

void D3D9Test::ClearFrame(float r, float g, float b)
{
    // ASSERT_TRUE inside a void helper returns from this helper only, so the calling test runs on
    // unless it checks for a fatal failure.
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

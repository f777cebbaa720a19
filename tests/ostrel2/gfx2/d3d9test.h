#ifndef TESTS_OSTREL2_GFX2_D3D9TEST_H
#define TESTS_OSTREL2_GFX2_D3D9TEST_H
//------------------------------------------------------------------------------
//  A kernel with the resource server, the input server and the Direct3D 9
//  server on the null device (or on the GL device, for the tests that read
//  pixels back), with every log line kept.
//
//  nTestDeviceResource: a resource of the device pools that counts the
//  loss and restore notices it gets and loads without a file.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"
#include "input/ninputserver.h"
#include "kernel/ndefaultloghandler.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/null/nulladapter.h"
#include "platform/gfx/null/nulldevice.h"
#include "resource/nresourceserver.h"
#include "support/capturelog.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

class nTestDeviceResource : public nResource
{
public:
    void OnLost() override
    {
        this->numLost++;
        this->SetState(Lost);
    }
    void OnRestored() override
    {
        this->numRestored++;
        this->SetState(Valid);
    }
    int numLost = 0;
    int numRestored = 0;
    int numLoads = 0;

protected:
    ~nTestDeviceResource() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    bool LoadResource() override
    {
        this->numLoads++;
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override { this->SetState(Unloaded); }
};


class D3D9Test : public ::testing::Test
{
protected:
    /// "null" or "gl"
    virtual const char* DeviceKind() const { return "null"; }
    void SetUp() override;
    void TearDown() override;

    /// a display mode of the given type and size
    static nDisplayMode2 Mode(nDisplayMode2::Type type, int w = 64, int h = 48);
    platform::gfx::NullAdapter* Adapter();
    /// null while the display is closed
    platform::gfx::NullDevice* Device();
    /// runs one frame that clears to the colour
    void ClearFrame(float r, float g, float b);
    /// runs the window's message pump once
    bool Pump();

    nKernelServer* ks = nullptr;
    testenv::CaptureLog* log = nullptr;
    nResourceServer* resourceServer = nullptr;
    nInputServer* input = nullptr;
    nD3D9Server* gfx = nullptr;
};

class D3D9GLTest : public D3D9Test
{
protected:
    const char* DeviceKind() const override { return "gl"; }
};

#endif

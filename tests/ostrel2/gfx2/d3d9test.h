#ifndef TESTS_OSTREL2_GFX2_D3D9TEST_H
#define TESTS_OSTREL2_GFX2_D3D9TEST_H
//------------------------------------------------------------------------------
//  The engine world with the Direct3D 9 server (and the resource and input
//  servers it needs) on the null device, or on the GL device for the tests
//  that read pixels back; the display mode is set, the display closed.
//
//  nTestDeviceResource: a resource of the device pools that counts the
//  loss and restore notices it gets and loads without a file.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"
#include "gfx2/nshader2.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/null/nulladapter.h"
#include "platform/gfx/null/nulldevice.h"
#include "resource/nresourceserver.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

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


/// a shader that records what it is asked: one line per call, the single
/// setters by parameter name ("SetFloat4(MatDiffuse)"); one pass, every
/// parameter used
class nRecordingShader : public nShader2
{
public:
    bool IsParameterUsed(nShaderState::Param) override { return true; }
    void SetBool(nShaderState::Param p, bool) override { this->Record("SetBool", p); }
    void SetInt(nShaderState::Param p, int) override { this->Record("SetInt", p); }
    void SetFloat(nShaderState::Param p, float) override { this->Record("SetFloat", p); }
    void SetVector4(nShaderState::Param p, const vector4&) override { this->Record("SetVector4", p); }
    void SetVector3(nShaderState::Param p, const vector3&) override { this->Record("SetVector3", p); }
    void SetFloat4(nShaderState::Param p, const nFloat4&) override { this->Record("SetFloat4", p); }
    void SetMatrix(nShaderState::Param p, const matrix44&) override { this->Record("SetMatrix", p); }
    int Begin(bool saveState) override
    {
        this->calls.push_back(saveState ? "Begin(save)" : "Begin");
        return 1;
    }
    void BeginPass(int) override { this->calls.push_back("BeginPass"); }
    void CommitChanges() override { this->calls.push_back("CommitChanges"); }
    void EndPass() override { this->calls.push_back("EndPass"); }
    void End() override { this->calls.push_back("End"); }
    /// calls whose text starts with prefix
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : this->calls)
        {
            n += c.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> calls;

protected:
    ~nRecordingShader() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    bool LoadResource() override
    {
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override { this->SetState(Unloaded); }

private:
    void Record(const char* what, nShaderState::Param p)
    {
        this->calls.push_back(std::string(what) + "(" + nShaderState::ParamToString(p) + ")");
    }
};

class D3D9Test : public EngineTest
{
protected:
    /// "null" or "gl"
    virtual const char* DeviceKind() const { return "null"; }
    void SetUp() override;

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

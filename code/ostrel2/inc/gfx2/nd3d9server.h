#ifndef N_D3D9SERVER_H
#define N_D3D9SERVER_H
//------------------------------------------------------------------------------
//  nD3D9Server: the rendering device server at /sys/servers/gfx, on the
//  platform's graphics device (platform/gfx/device.h).
//
//  Which device: the GL device renders (into the window on a display, else
//  offscreen); setting the environment variable OSTREL_GFX_DEVICE to "null"
//  chooses the null device, which draws nothing and records its calls
//  (tests set it; "gl" or no value means GL). The choice is made when the
//  server is created.
//
//  Life: created (adapter, capabilities, feature set; no window, no
//  device) -> OpenDisplay (window, device, surfaces, resources) -> frames
//  -> CloseDisplay (device gone, resources unloaded, window minimised).
//  A lost device makes BeginFrame() false until TestResetDevice() resets
//  it; the resources of the device pools are told and restored. The
//  embedded window handler owns the window and its messages; Alt+Enter
//  closes and reopens the display in the other mode.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9windowhandler.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nsingleton.h"
#include "platform/gfx/device.h"
#include "util/nwatched.h"

#include <memory>

namespace platform
{
namespace gfx
{
class EffectPool;
}
}

class nD3D9Server : public nGfxServer2
{
    N_DECLARE_SINGLETON(nD3D9Server)
public:
    nD3D9Server();

    // display
    void SetDisplayMode(const nDisplayMode2& mode) override;
    const nDisplayMode2& GetDisplayMode() const override;
    void SetWindowTitle(const char* title) override;
    void SetSkipMsgLoop(bool skip) override;
    /// the window handle a host program gave, 0 without one
    virtual uint32_t GetParentWindow() const;
    FeatureSet GetFeatureSet() override;
    bool AreVertexShadersEmulated() override;
    bool OpenDisplay() override;
    void CloseDisplay() override;
    /// the window's message pump; false once the window asked to close
    bool Trigger() override;
    int GetNumStencilBits() const override;
    int GetNumDepthBits() const override;
    void SetScissorRect(const rectangle& r) override;
    void SetClipPlanes(const nArray<vector4>& planes) override;

    // frame
    /// false while the device is lost: the caller skips the frame
    bool BeginFrame() override;
    bool BeginScene() override;
    void EndScene() override;
    void PresentScene() override;
    void EndFrame() override;
    /// colours are packed as 8 bits each, truncated
    void Clear(int bufferTypes, float red, float green, float blue, float alpha, float z, int stencil) override;

    // dialogs, screenshots, gamma
    void EnterDialogBoxMode() override;
    void LeaveDialogBoxMode() override;
    /// the back buffer as an image file (file formats of nTexture2); false
    /// with a message when it cannot be written
    bool SaveScreenShot(const char* fileName, int fileFormat) override;
    void AdjustGamma() override;
    void RestoreGamma() override;

    // device
    bool DeviceOpen();
    void DeviceClose();
    /// true when the device can render; resets a device that may be reset
    bool TestResetDevice();
    void OnDeviceLost(bool unload);
    void OnDeviceRestored(bool reload);
    void UpdateDeviceState();
    void UpdateFeatureSet();
    void InitDeviceState();
    void UpdateCursor();
    void UpdateScissorRect();
    void UpdateStatistics();
    bool GetSoftwareProcessing();
    void SetSoftwareProcessing(bool b);
    void FindDisplayFormats(platform::gfx::Format& adapterFormat, platform::gfx::Format& backBufferFormat,
                            platform::gfx::Format& depthFormat);
    bool CheckDepthFormat(platform::gfx::Format adapterFormat, platform::gfx::Format backBufferFormat,
                          platform::gfx::Format depthFormat);
    uint32_t CheckMultiSampleType(platform::gfx::Format backBufferFormat, platform::gfx::Format depthFormat,
                                  bool windowed);
    /// width and height of the current render target in pixels
    void GetCurrentTargetSize(int& width, int& height) const;

    /// bits per pixel of an adapter or back buffer format (0 for others)
    static int GetFormatBits(platform::gfx::Format format);
    /// the ramp of gamma, brightness and contrast
    static void ComputeGammaRamp(float gamma, float brightness, float contrast, platform::gfx::GammaRamp& ramp);

    // access
    /// the adapter ("Direct3D object")
    platform::gfx::Adapter* GetD3D() const { return this->d3d9.get(); }
    /// the device, null while the display is closed
    platform::gfx::Device* GetD3DDevice() const { return this->d3d9Device.get(); }
    platform::gfx::EffectPool* GetEffectPool() const { return this->effectPool.get(); }
    nD3D9WindowHandler& GetWindowHandler() { return this->windowHandler; }
    uint32_t GetDeviceBehaviourFlags() const { return this->deviceBehaviourFlags; }
    const platform::gfx::Caps& GetDevCaps() const { return this->devCaps; }
    const platform::gfx::PresentParams& GetPresentParams() const { return this->presentParams; }
    const platform::gfx::DisplayMode& GetD3DDisplayMode() const { return this->d3dDisplayMode; }

protected:
    ~nD3D9Server() override;

    friend class nD3D9WindowHandler;

    nD3D9WindowHandler windowHandler;
    std::unique_ptr<platform::gfx::Adapter> d3d9;
    std::unique_ptr<platform::gfx::Device> d3d9Device;
    uint32_t deviceBehaviourFlags;
    platform::gfx::Caps devCaps;
    FeatureSet featureSet;
    platform::gfx::PresentParams presentParams;
    platform::gfx::DisplayMode d3dDisplayMode;
    std::unique_ptr<platform::gfx::EffectPool> effectPool;
    nRef<nShader2> refShapeShader;
    nRef<nShader2> refSharedShader;

    /// owned by the device
    platform::gfx::Surface* backBufferSurface;
    platform::gfx::Surface* depthStencilSurface;
    std::unique_ptr<platform::gfx::Surface> captureSurface;

    nWatched watchNumPrimitives;
    nWatched watchFPS;
    nWatched watchNumDrawCalls;
    nWatched watchNumRenderStateChanges;
    int statsNumPrimitives;
    int statsNumDrawCalls;
    int statsNumRenderStateChanges;
    int statsNumTextureChanges;
    double statsFrameTime;
};

#endif

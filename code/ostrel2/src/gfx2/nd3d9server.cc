//------------------------------------------------------------------------------
//  nD3D9Server: device side (creation, formats, feature set, open and close,
//  loss and reset, dialog boxes, gamma, screenshots, cursor, scissor and
//  clip planes, statistics) and the frame brackets.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"
#include "file/nfileserver2.h"
#include "gfx2/nd3d9texture.h"
#include "gfx2/nd3d9trace.h"
#include "gfx2/nfont2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nmesharray.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "platform/gfx/d3dx/fontlibrary.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/d3dx/linebatch.h"
#include "platform/gfx/d3dx/spritebatch.h"
#include "platform/gfx/screendraw.h"
#include "platform/gfx/adaptertable.h"
#include "platform/gfx/effect/effectpool.h"
#include "platform/gfx/null/nulladapter.h"
#include "resource/nresourceserver.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Implements the graphics server on a device back end chosen by name from an adapter table.
// Construction picks the default adapter, derives a feature set from its caps and opens the font
// library. OpenDisplay opens the window and creates the device through DeviceOpen, which chooses
// formats and vertex processing and then restores device-side state through OnDeviceRestored. Each
// frame, BeginFrame tests the device and resets it after a loss, with OnDeviceLost and
// OnDeviceRestored around every reset. The resourcesLost flag keeps a failed reset from notifying
// the resources twice.
N_IMPLEMENT_CLASS(nD3D9Server, "ngfxserver2")
N_IMPLEMENT_SINGLETON(nD3D9Server)

using namespace platform::gfx;

namespace
{
/// the resource pools that live on the device
const int DevicePools = nResource::Mesh | nResource::Texture | nResource::Shader | nResource::Font;

/// gamma below this would turn the ramp into a step (1 / 0)
const float MinGamma = 0.01f;

// Mask of the three vertex processing modes. DeviceOpen creates each device with exactly one of
// them, and GetSoftwareProcessing picks it out.
const uint32_t VertexProcessingFlags =
    CreateSoftwareVertexProcessing | CreateMixedVertexProcessing | CreateHardwareVertexProcessing;

/// the adapter of the named back end; logs what the program has instead
std::unique_ptr<Adapter> CreateAdapter(const std::string& name)
{
    std::unique_ptr<Adapter> adapter = AdapterTable::Create(name);
    if (adapter)
    {
        n_log_print("nD3D9Server: using the %s device\n", name.c_str());
        return adapter;
    }
    // On failure the log lists every registered name separated by commas, so two names a and b
    // appear as "a, b".
    std::string have;
    for (const std::string& n : AdapterTable::Names())
    {
        have += (have.empty() ? "" : ", ") + n;
    }
    n_log_print("nD3D9Server: this program has no graphics device '%s' (it has: %s)\n", name.c_str(),
                have.c_str());
    return nullptr;
}

// Maps a colour channel to a byte by truncation. NaN and values at or below 0 give 0, values at or
// above 1 give 255, and 0.5 gives 127.
uint8_t PackComponent(float f)
{
    if (!(f > 0.0f))
    {
        return 0;
    }
    if (f >= 1.0f)
    {
        return 255;
    }
    return uint8_t(f * 255.0f);
}

/// back buffer formats an image file can be written from
bool IsSavableFormat(Format f)
{
    switch (f)
    {
    case Format::X8R8G8B8:
    case Format::A8R8G8B8:
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
        return true;
    default:
        return false;
    }
}

// Yields the i-th fullscreen triple of adapter, back buffer and depth format, ordered from the
// richest depth-stencil format down to a 16-bit colour mode. Any i outside 0..4 returns
// InvalidCall, which ends the caller's loop.
Result DepthFormatCandidates(int i, Format* adapter, Format* backBuffer, Format* depth)
{
    static const Format table[5][3] = {
        {Format::X8R8G8B8, Format::X8R8G8B8, Format::D24S8},
        {Format::X8R8G8B8, Format::X8R8G8B8, Format::D24X4S4},
        {Format::X8R8G8B8, Format::X8R8G8B8, Format::D24X8},
        {Format::X8R8G8B8, Format::X8R8G8B8, Format::D16},
        {Format::R5G6B5, Format::R5G6B5, Format::D16},
    };
    if (i < 0 || i >= 5)
    {
        return Result::InvalidCall;
    }
    *adapter = table[i][0];
    *backBuffer = table[i][1];
    *depth = table[i][2];
    return Result::Ok;
}
}

//------------------------------------------------------------------------------
//  Construction
//------------------------------------------------------------------------------

nD3D9Server::nD3D9Server() :
    windowHandler(this),
    deviceBehaviourFlags(0),
    featureSet(InvalidFeatureSet),
    resourcesLost(false),
    effectGeneration(1),
    modelReads(0),
    modelReadsGeneration(0),
    modelReadsShader(nullptr),
    textElements(64, 64),
    backBufferSurface(nullptr),
    depthStencilSurface(nullptr),
    statsNumPrimitives(0),
    statsNumDrawCalls(0),
    statsNumRenderStateChanges(0),
    statsNumTextureChanges(0),
    statsFrameTime(0.0)
{
    N_SINGLETON_CONSTRUCT(nD3D9Server);
    this->watchNumPrimitives.Initialize("watchGfxNumPrimitives", nArg::Int);
    this->watchFPS.Initialize("watchGfxFPS", nArg::Float);
    this->watchNumDrawCalls.Initialize("watchGfxDrawCalls", nArg::Int);
    this->watchNumRenderStateChanges.Initialize("watchGfxRSChanges", nArg::Int);
    n_assert(!this->d3d9);
    // the null device is always there; GL only where the program links it
    RegisterNullAdapter();
    this->deviceName = AdapterTable::DefaultName();
    // The server cannot run without any adapter, so a missing default back end is fatal.
    this->d3d9 = CreateAdapter(this->deviceName);
    if (!this->d3d9)
    {
        n_fatal_error("nD3D9Server: could not initialize Direct3D!\n");
    }
    // Caps and adapter identity are read from the adapter alone, before any device exists.
    this->UpdateFeatureSet();
    this->InitDeviceState();
    this->fontLibrary.reset(new platform::d3dx::FontLibrary);
    std::string fontError;
    // Opening can succeed and still report an error text. Both cases are only logged, and
    // construction continues.
    if (!this->fontLibrary->Open(&fontError) || !fontError.empty())
    {
        n_log_print("nD3D9Server: fonts: %s\n", fontError.c_str());
    }
}

// Swaps the back end only when the new adapter could be created; on failure the current adapter
// and name stay. After a swap, the feature set is recomputed from the new adapter's caps.
bool nD3D9Server::SelectDevice(const std::string& name)
{
    n_assert2(!this->displayOpen, "the device back end changes only while the display is closed");
    std::unique_ptr<Adapter> adapter = CreateAdapter(name);
    if (!adapter)
    {
        return false;
    }
    this->d3d9 = std::move(adapter);
    this->deviceName = name;
    this->UpdateFeatureSet();
    return true;
}

// Teardown runs in order: first the display and with it the device, then the default font, then
// the adapter, and the window last.
nD3D9Server::~nD3D9Server()
{
    if (this->displayOpen)
    {
        this->CloseDisplay();
    }
    if (this->refDefaultFont.isvalid())
    {
        this->refDefaultFont->Release();
        this->refDefaultFont.invalidate();
    }
    n_assert(this->d3d9);
    n_assert(!this->d3d9Device);
    this->d3d9.reset();
    if (this->windowHandler.IsWindowOpen())
    {
        this->windowHandler.CloseWindow();
    }
    N_SINGLETON_DESTRUCT(nD3D9Server);
}

//------------------------------------------------------------------------------
//  Resource factory
//------------------------------------------------------------------------------

nMesh2* nD3D9Server::NewMesh(const nString& rsrcName)
{
    // Each factory creates the device class's resource in its pool. Mesh, mesh array, texture and
    // shader pools are all in DevicePools, so OnDeviceLost and OnDeviceRestored reach these
    // resources.
    return static_cast<nMesh2*>(this->refResource->NewResource("nd3d9mesh", rsrcName, nResource::Mesh));
}

nMeshArray* nD3D9Server::NewMeshArray(const nString& rsrcName)
{
    return static_cast<nMeshArray*>(this->refResource->NewResource("nd3d9mesharray", rsrcName, nResource::Mesh));
}

nTexture2* nD3D9Server::NewTexture(const nString& rsrcName)
{
    return static_cast<nTexture2*>(this->refResource->NewResource("nd3d9texture", rsrcName, nResource::Texture));
}

nShader2* nD3D9Server::NewShader(const nString& rsrcName)
{
    return static_cast<nShader2*>(this->refResource->NewResource("nd3d9shader", rsrcName, nResource::Shader));
}

// An already loaded texture of that name is returned as it is, and width, height, format and usage
// are then ignored. Otherwise the usage must name a colour, depth or stencil target, and the
// texture is set up as 2D with depth 1 and loaded. A failed load releases the texture and returns
// nullptr.
nTexture2* nD3D9Server::NewRenderTarget(const nString& rsrcName, int width, int height, int format, int usageFlags)
{
    nTexture2* renderTarget =
        static_cast<nTexture2*>(this->refResource->NewResource("nd3d9texture", rsrcName, nResource::Texture));
    n_assert(renderTarget);
    if (renderTarget->IsLoaded())
    {
        return renderTarget;
    }
    n_assert(0 != (usageFlags & (nTexture2::RenderTargetColor | nTexture2::RenderTargetDepth |
                                 nTexture2::RenderTargetStencil)));
    renderTarget->SetWidth(width);
    renderTarget->SetHeight(height);
    renderTarget->SetDepth(1);
    renderTarget->SetFormat(nTexture2::Format(format));
    renderTarget->SetUsage(usageFlags);
    renderTarget->SetType(nTexture2::TEXTURE_2D);
    if (!renderTarget->Load())
    {
        renderTarget->Release();
        return nullptr;
    }
    return renderTarget;
}

//------------------------------------------------------------------------------
//  Display mode and window
//------------------------------------------------------------------------------

void nD3D9Server::SetDisplayMode(const nDisplayMode2& mode)
{
    this->windowHandler.SetDisplayMode(mode);
    // "seticon" shows on an open window at once, not only when it reopens
    if (this->windowHandler.IsWindowOpen())
    {
        this->windowHandler.ApplyIcon();
    }
}

const nDisplayMode2& nD3D9Server::GetDisplayMode() const
{
    return this->windowHandler.GetDisplayMode();
}

void nD3D9Server::SetWindowTitle(const char* title)
{
    this->windowHandler.SetWindowTitle(title);
}

void nD3D9Server::SetSkipMsgLoop(bool skip)
{
    this->windowHandler.SetSkipMsgLoop(skip);
}

uint32_t nD3D9Server::GetParentWindow() const
{
    return this->windowHandler.GetParentHwnd();
}

bool nD3D9Server::Trigger()
{
    // resources read in the background get their device objects here, on
    // the thread that owns the device
    nResourceServer* resourceServer = nResourceServer::InstanceOrNull();
    if (resourceServer)
    {
        resourceServer->Trigger();
    }
    return this->windowHandler.ProcessWindowMessages();
}

//------------------------------------------------------------------------------
//  Feature set and adapter
//------------------------------------------------------------------------------

nGfxServer2::FeatureSet nD3D9Server::GetFeatureSet()
{
    // A set override takes precedence over the detected feature set, so every decision made
    // through GetFeatureSet follows it.
    if (InvalidFeatureSet != this->featureSetOverride)
    {
        return this->featureSetOverride;
    }
    return this->featureSet;
}

// DX7 counts as emulated even without a device. Otherwise only a device created with hardware
// vertex processing returns false, so software and mixed modes both return true.
bool nD3D9Server::AreVertexShadersEmulated()
{
    if (DX7 == this->GetFeatureSet())
    {
        return true;
    }
    n_assert(this->d3d9Device);
    return 0 == (this->deviceBehaviourFlags & CreateHardwareVertexProcessing);
}

// The feature set follows the vertex shader version. Version 2.0 and up gives DX9FLT when a 16-bit
// float RGBA texture can be a render target, else DX9. Version 1.1 and up gives DX8SB when a D24S8
// texture format is accepted, else DX8. Anything lower gives DX7.
void nD3D9Server::UpdateFeatureSet()
{
    n_assert(this->d3d9);
    Result hr = this->d3d9->GetDeviceCaps(&this->devCaps);
    if (Failed(hr))
    {
        n_dxtrace(hr, "GetDeviceCaps() in nD3D9Server::UpdateFeatureSet() failed!");
    }
    const uint32_t vs = this->devCaps.vertexShaderVersion;
    if (vs >= VertexShaderVersion(2, 0))
    {
        hr = this->d3d9->CheckDeviceFormat(Format::X8R8G8B8, UsageRenderTarget, ResourceType::Texture,
                                           Format::A16B16G16R16F);
        this->featureSet = Succeeded(hr) ? DX9FLT : DX9;
    }
    else if (vs >= VertexShaderVersion(1, 1))
    {
        hr = this->d3d9->CheckDeviceFormat(Format::X8R8G8B8, 0, ResourceType::Texture, Format::D24S8);
        this->featureSet = Succeeded(hr) ? DX8SB : DX8;
    }
    else
    {
        this->featureSet = DX7;
    }
    n_log_print("nD3D9Server detected feature set '%s' (pre-override)\n", FeatureSetToString(this->featureSet));
}

// adapterQuirk stays 0 unless the adapter's vendor and device ids match one of three listed pairs,
// which set it to 1, 2 or 3.
void nD3D9Server::InitDeviceState()
{
    n_assert(this->d3d9);
    AdapterIdentifier id;
    Result hr = this->d3d9->GetAdapterIdentifier(&id);
    if (Failed(hr))
    {
        n_dxtrace(hr, "nD3D9Server::InitDeviceState(): GetAdapterIdentifier() failed!");
    }
    this->adapterQuirk = 0;
    if (0x8086 == id.vendorId && 0x2572 == id.deviceId)
    {
        this->adapterQuirk = 1;
        n_log_print("Intel(R) 82865G Graphics Controller detected.\n");
    }
    else if (0x1039 == id.vendorId && 0x6300 == id.deviceId)
    {
        this->adapterQuirk = 2;
        n_log_print("SiS 630 detected.\n");
    }
    else if (0x1039 == id.vendorId && 0x6330 == id.deviceId)
    {
        this->adapterQuirk = 3;
        n_log_print("SiS 741 detected.\n");
    }
}

//------------------------------------------------------------------------------
//  Formats
//------------------------------------------------------------------------------

int nD3D9Server::GetFormatBits(Format format)
{
    // Returns bits per pixel for the colour formats this server compares. Any other format,
    // including every depth format, gives 0.
    switch (format)
    {
    case Format::R8G8B8:
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::A2B10G10R10:
    case Format::G16R16:
    case Format::A4L4:
    case Format::X8L8V8U8:
    case Format::Q8W8V8U8:
    case Format::V16U16:
    case Format::A2W10V10U10:
        return 32;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::A8R3G3B2:
    case Format::X4R4G4B4:
    case Format::A8P8:
    case Format::A8L8:
    case Format::V8U8:
    case Format::L6V5U5:
        return 16;
    case Format::R3G3B2:
    case Format::A8:
    case Format::P8:
    case Format::L8:
        return 8;
    default:
        return 0;
    }
}

// A depth format fits only if the adapter accepts it as a depth-stencil surface and it also
// matches the back buffer format.
bool nD3D9Server::CheckDepthFormat(Format adapterFormat, Format backBufferFormat, Format depthFormat)
{
    n_assert(this->d3d9);
    return Succeeded(this->d3d9->CheckDeviceFormat(adapterFormat, UsageDepthStencil, ResourceType::Surface,
                                                   depthFormat)) &&
           Succeeded(this->d3d9->CheckDepthStencilMatch(adapterFormat, backBufferFormat, depthFormat));
}

// All three outputs start as Unknown, and a depth format still Unknown at the end is fatal.
void nD3D9Server::FindDisplayFormats(Format& adapterFormat, Format& backBufferFormat, Format& depthFormat)
{
    n_assert(this->d3d9);
    adapterFormat = Format::Unknown;
    backBufferFormat = Format::Unknown;
    depthFormat = Format::Unknown;
    const nDisplayMode2& mode = this->GetDisplayMode();
    if (nDisplayMode2::Fullscreen == mode.GetType())
    {
        Format a, b, d;
        for (int i = 0; Succeeded(DepthFormatCandidates(i, &a, &b, &d)); i++)
        {
            // Without true colour every candidate wider than 16 bits is skipped, so only the last,
            // 16-bit candidate remains. With true colour allowed, the first candidate that passes
            // the check wins.
            if (GetFormatBits(a) > 16 && !mode.GetAllowTrueColor())
            {
                continue;
            }
            adapterFormat = a;
            backBufferFormat = b;
            depthFormat = d;
            // the last candidate examined stays when none passes
            if (this->CheckDepthFormat(a, b, d))
            {
                break;
            }
        }
    }
    else
    {
        DisplayMode desktop;
        Result hr = this->d3d9->GetAdapterDisplayMode(&desktop);
        if (Failed(hr))
        {
            n_dxtrace(hr, "GetAdapterDisplayMode() failed.");
        }
        adapterFormat = desktop.format;
        // Any 24- or 32-bit desktop format renders into an X8R8G8B8 back buffer; other desktop
        // formats are used unchanged.
        if (Format::R8G8B8 == desktop.format || Format::A8R8G8B8 == desktop.format ||
            Format::X8R8G8B8 == desktop.format)
        {
            backBufferFormat = Format::X8R8G8B8;
        }
        else
        {
            backBufferFormat = desktop.format;
        }
        // Depth formats are tried from the richest down, and the first one that passes is kept.
        const Format depths[] = {Format::D24S8, Format::D24X4S4, Format::D24X8, Format::D16};
        for (Format d : depths)
        {
            if (this->CheckDepthFormat(adapterFormat, backBufferFormat, d))
            {
                depthFormat = d;
                break;
            }
        }
    }
    if (Format::Unknown == depthFormat)
    {
        n_fatal_error("nD3D9Server: No valid Direct3D display format found!\n");
    }
}

// Returns the requested multisample type only when it is non-zero and both the back buffer and
// depth formats support it. Otherwise it returns 0, meaning no multisampling.
uint32_t nD3D9Server::CheckMultiSampleType(Format backBufferFormat, Format depthFormat, bool windowed)
{
    n_assert(this->d3d9);
    const uint32_t type = uint32_t(this->GetDisplayMode().GetMultiSampleType());
    if (0 != type && Succeeded(this->d3d9->CheckDeviceMultiSampleType(backBufferFormat, windowed, type)) &&
        Succeeded(this->d3d9->CheckDeviceMultiSampleType(depthFormat, windowed, type)))
    {
        return type;
    }
    return 0;
}

// Stencil bits follow the depth format chosen at device creation: 8 for D24S8, 4 for D24X4S4 and
// none for the rest.
int nD3D9Server::GetNumStencilBits() const
{
    n_assert(this->d3d9Device);
    switch (this->presentParams.autoDepthStencilFormat)
    {
    case Format::D24S8: return 8;
    case Format::D24X4S4: return 4;
    default: return 0;
    }
}

// Every 24-bit depth format reports 24, and any other format reports 16.
int nD3D9Server::GetNumDepthBits() const
{
    n_assert(this->d3d9Device);
    switch (this->presentParams.autoDepthStencilFormat)
    {
    case Format::D24S8:
    case Format::D24X8:
    case Format::D24X4S4:
        return 24;
    default:
        return 16;
    }
}

//------------------------------------------------------------------------------
//  Opening and closing
//------------------------------------------------------------------------------

bool nD3D9Server::OpenDisplay()
{
    // The window opens once and is reused. DeviceOpen ends the program on creation failure, so
    // reaching the base class means the device exists.
    n_assert(!this->displayOpen);
    if (!this->windowHandler.IsWindowOpen())
    {
        this->windowHandler.OpenWindow();
    }
    if (!this->DeviceOpen())
    {
        return false;
    }
    nGfxServer2::OpenDisplay();

    // one black frame, so the window shows no garbage until the first frame
    if (this->BeginFrame())
    {
        if (this->BeginScene())
        {
            this->Clear(AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
            this->EndScene();
            this->PresentScene();
        }
        this->EndFrame();
    }
    return true;
}

void nD3D9Server::CloseDisplay()
{
    n_assert(this->displayOpen);
    this->DeviceClose();
    nGfxServer2::CloseDisplay();
}

bool nD3D9Server::DeviceOpen()
{
    n_assert(this->d3d9);
    n_assert(!this->d3d9Device);
    n_assert(this->windowHandler.IsWindowOpen());
    // DeviceClose leaves the window minimized, so a device is created only on a window in that
    // state. RestoreWindow at the end shows the window again.
    n_assert(this->windowHandler.IsWindowMinimized());
    n_assert(!this->inBeginScene);
    n_assert(nullptr == this->depthStencilSurface);
    n_assert(nullptr == this->backBufferSurface);
    n_assert(!this->captureSurface);
    n_log_print("nD3D9Server::DeviceOpen()\n");

    this->windowHandler.ApplyWindowStyle();

    const nDisplayMode2& mode = this->GetDisplayMode();
    const bool windowed = nDisplayMode2::Fullscreen != mode.GetType();
    Format adapterFormat, backBufferFormat, depthFormat;
    this->FindDisplayFormats(adapterFormat, backBufferFormat, depthFormat);
    const uint32_t multiSampleType = this->CheckMultiSampleType(backBufferFormat, depthFormat, windowed);

    // FPU preserve is always set, and exactly one vertex processing mode is added. It is software
    // without hardware transform and lighting, mixed below DX9, and hardware otherwise.
    this->deviceBehaviourFlags = CreateFpuPreserve;
    if (!this->devCaps.hwTransformAndLight)
    {
        n_log_print("nD3D9Server: using software vertex processing\n");
        this->deviceBehaviourFlags |= CreateSoftwareVertexProcessing;
    }
    else if (this->GetFeatureSet() < DX9)
    {
        n_log_print("nD3D9Server: using mixed vertex processing\n");
        this->deviceBehaviourFlags |= CreateMixedVertexProcessing;
    }
    else
    {
        n_log_print("nD3D9Server: using hardware vertex processing\n");
        this->deviceBehaviourFlags |= CreateHardwareVertexProcessing;
    }

    PresentParams& pp = this->presentParams;
    // The parameters start from defaults so nothing from an earlier device remains. They are kept
    // in presentParams because every later reset reuses them.
    pp = PresentParams();
    pp.backBufferWidth = mode.GetWidth();
    pp.backBufferHeight = mode.GetHeight();
    pp.backBufferFormat = backBufferFormat;
    pp.backBufferCount = 1;
    pp.multiSampleType = multiSampleType;
    pp.multiSampleQuality = 0;
    pp.swapEffect = SwapEffect::Discard;
    pp.deviceWindow = this->windowHandler.GetWindow()->NativeHandle();
    pp.windowed = windowed;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = depthFormat;
    pp.flags = PresentDiscardDepthStencil;
    pp.refreshRate = 0;
    // With vertical sync on, presents wait for the display interval; without it they happen
    // immediately.
    pp.presentationInterval = mode.GetVerticalSync() ? PresentInterval::Default : PresentInterval::Immediate;

    Result hr = this->d3d9->CreateDevice(this->deviceBehaviourFlags, pp, &this->d3d9Device);
    if (Failed(hr))
    {
        // The fatal message combines the result code's text with the adapter's own last error,
        // when it has one.
        nString reason = ResultString(hr);
        const std::string why = this->d3d9->LastError();
        if (!why.empty())
        {
            reason.Append(": ");
            reason.Append(why.c_str());
        }
        n_fatal_error("nD3D9Server: Could not create d3d device!\nDirectX Error is: %s\n", reason.Get());
    }

    // The effect pool, display mode and shape meshes exist before OnDeviceRestored(true) loads
    // every device resource. UpdateDeviceState then reads the viewport of the new device.
    this->effectPool.reset(new EffectPool());
    this->d3dDisplayMode = this->d3d9Device->GetDisplayMode();
    this->CreateShapesAndLine();

    this->OnDeviceRestored(true);
    this->UpdateDeviceState();

    this->windowHandler.RestoreWindow();
    return true;
}

void nD3D9Server::DeviceClose()
{
    n_assert(this->d3d9);
    n_assert(this->d3d9Device);
    n_assert(this->effectPool);
    n_assert(this->windowHandler.IsWindowOpen());
    n_assert(this->windowHandler.GetHwnd());
    n_log_print("nD3D9Server::DeviceClose()\n");
    // Device resources are unloaded, not just marked lost, because the device itself goes away.
    // The window is minimized last so the next DeviceOpen finds it in the state it asserts.
    this->OnDeviceLost(true);
    this->ReleaseShapesAndLine();
    this->effectPool.reset();
    this->d3d9Device.reset();
    this->deviceBehaviourFlags = 0;
    this->windowHandler.MinimizeWindow();
}

// With unload set, the device pools are fully unloaded; otherwise they are only told of the loss.
// The shape and shared shader references and the capture surface are dropped, and the back buffer
// and depth pointers are cleared, which OnDeviceRestored asserts.
void nD3D9Server::OnDeviceLost(bool unload)
{
    this->ReleaseTextResources();
    if (unload)
    {
        this->refResource->UnloadResources(DevicePools);
    }
    else
    {
        this->refResource->OnLost(DevicePools);
    }
    if (this->refShapeShader.isvalid())
    {
        this->refShapeShader->Release();
        this->refShapeShader.invalidate();
    }
    if (this->refSharedShader.isvalid())
    {
        this->refSharedShader->Release();
        this->refSharedShader.invalidate();
    }
    this->captureSurface.reset();
    this->backBufferSurface = nullptr;
    this->depthStencilSurface = nullptr;
    if (this->d3dxLine)
    {
        this->d3dxLine->Reset();
    }
}

// Runs on a new device or after OnDeviceLost. It fetches the back buffer and depth surfaces and
// creates a system-memory capture surface with the back buffer's size and format for screenshots.
// It then reloads or restores the device pools depending on reload.
void nD3D9Server::OnDeviceRestored(bool reload)
{
    n_assert(!this->refSharedShader.isvalid());
    n_assert(nullptr == this->depthStencilSurface);
    n_assert(nullptr == this->backBufferSurface);
    n_assert(!this->captureSurface);
    n_assert(this->d3d9Device);

    Device* device = this->d3d9Device.get();
    this->backBufferSurface = device->GetBackBuffer();
    if (!this->backBufferSurface)
    {
        n_dxtrace(Result::Fail, "GetBackBuffer() on device failed.");
    }
    this->depthStencilSurface = device->GetDepthStencilSurface();
    if (!this->depthStencilSurface)
    {
        n_dxtrace(Result::Fail, "GetDepthStencilSurface() on device failed.");
    }
    n_assert(this->backBufferSurface);
    Result hr = device->CreateOffscreenPlainSurface(this->backBufferSurface->Width(),
                                                    this->backBufferSurface->Height(),
                                                    this->backBufferSurface->GetFormat(), Pool::SystemMem,
                                                    &this->captureSurface);
    if (Failed(hr))
    {
        n_dxtrace(hr, "CreateOffscreenPlainSurface() failed.");
    }
    n_assert(this->depthStencilSurface);
    n_assert(this->captureSurface);

    if (reload)
    {
        this->refResource->LoadResources(DevicePools);
    }
    else
    {
        this->refResource->OnRestored(DevicePools);
    }

    this->CreateTextResources();
    // Marking the cursor dirty makes UpdateCursor apply it to the device at once.
    this->cursorDirty = true;
    this->UpdateCursor();

    // the shapes' and the shared shader; the device class makes them
    if (nShader2* shape = this->NewShader("shape"))
    {
        this->refShapeShader = shape;
        if (!shape->IsLoaded())
        {
            shape->SetFilename("shaders:shape.fx");
            shape->Load();
        }
    }
    if (nShader2* shared = this->NewShader("shared"))
    {
        this->refSharedShader = shared;
        if (!shared->IsLoaded())
        {
            shared->SetFilename("shaders:shared.fx");
            shared->Load();
        }
    }
    nCamera2 cam = this->camera;
    this->SetCamera(cam);
}

// Mirrors the device's viewport into the server's viewport and sets the fixed render states:
// clockwise culling, dithering on and lighting off. It then re-reads the caps from the device,
// replacing the adapter caps read by UpdateFeatureSet.
void nD3D9Server::UpdateDeviceState()
{
    n_assert(this->d3d9Device);
    Device* device = this->d3d9Device.get();
    const Viewport& vp = device->GetViewport();
    this->viewport.x = float(vp.x);
    this->viewport.y = float(vp.y);
    this->viewport.width = float(vp.width);
    this->viewport.height = float(vp.height);
    this->viewport.nearz = vp.minZ;
    this->viewport.farz = vp.maxZ;
    nCamera2 cam = this->camera;
    this->SetCamera(cam);
    device->SetRenderState(RenderState::CullMode, CullCW);
    device->SetRenderState(RenderState::DitherEnable, 1);
    device->SetRenderState(RenderState::Lighting, 0);
    this->devCaps = device->GetDeviceCaps();
}

// Returns true when the device can render. After a successful reset, resources and device state
// are restored before it returns.
bool nD3D9Server::TestResetDevice()
{
    n_assert(this->d3d9Device);
    Result hr = this->d3d9Device->TestCooperativeLevel();
    if (Succeeded(hr))
    {
        return true;
    }
    if (Result::DeviceNotReset != hr)
    {
        // lost, not resettable yet: try again next frame
        return false;
    }
    // a reset that failed before has told the resources already: a second
    // notice would find them lost
    if (!this->resourcesLost)
    {
        this->OnDeviceLost(false);
        this->resourcesLost = true;
    }
    // Formats are searched again against the current display mode. Only the back buffer and depth
    // formats of the saved parameters change.
    Format adapterFormat, backBufferFormat, depthFormat;
    this->FindDisplayFormats(adapterFormat, backBufferFormat, depthFormat);
    this->presentParams.backBufferFormat = backBufferFormat;
    this->presentParams.autoDepthStencilFormat = depthFormat;
    hr = this->d3d9Device->Reset(this->presentParams);
    if (Result::InvalidCall == hr)
    {
        n_assert2(false, "every default-pool resource is released before a reset");
    }
    if (Succeeded(hr))
    {
        n_log_print("nD3D9Server: Device reset!\n");
        this->resourcesLost = false;
        this->OnDeviceRestored(false);
        this->UpdateDeviceState();
        return true;
    }
    // resourcesLost stays true, so the next attempt resets without notifying the resources again.
    n_log_print("nD3D9Server: Failed to reset d3d device!\n");
    return false;
}

//------------------------------------------------------------------------------
//  Dialog boxes
//------------------------------------------------------------------------------

void nD3D9Server::EnterDialogBoxMode()
{
    // The device is reset without multisampling and with a lockable back buffer, with the
    // resources marked lost around the reset. It is then switched into dialog box mode. The saved
    // presentParams stay unchanged so LeaveDialogBoxMode can return to them.
    n_assert(this->windowHandler.GetDisplayMode().GetDialogBoxMode());
    n_assert(this->d3d9Device);
    nGfxServer2::EnterDialogBoxMode();
    this->OnDeviceLost(false);
    PresentParams pp = this->presentParams;
    pp.multiSampleType = 0;
    pp.flags |= PresentLockableBackBuffer;
    // A failed reset is only traced; state is still re-read and resources are still restored
    // afterwards.
    Result hr = this->d3d9Device->Reset(pp);
    if (Failed(hr))
    {
        n_dxtrace(hr, "Reset() for the dialog box mode failed!");
    }
    this->UpdateDeviceState();
    this->OnDeviceRestored(false);
    this->d3d9Device->SetDialogBoxMode(true);
}

void nD3D9Server::LeaveDialogBoxMode()
{
    n_assert(this->windowHandler.GetDisplayMode().GetDialogBoxMode());
    n_assert(this->d3d9Device);
    nGfxServer2::LeaveDialogBoxMode();
    this->d3d9Device->SetDialogBoxMode(false);
    if (Failed(this->d3d9Device->TestCooperativeLevel()))
    {
        // the next BeginFrame() recovers
        return;
    }
    // The saved parameters bring back multisampling and drop the lockable back buffer flag.
    this->OnDeviceLost(false);
    Result hr = this->d3d9Device->Reset(this->presentParams);
    if (Failed(hr))
    {
        n_dxtrace(hr, "Reset() after the dialog box mode failed!");
    }
    this->UpdateDeviceState();
    this->OnDeviceRestored(false);
}

//------------------------------------------------------------------------------
//  Vertex processing
//------------------------------------------------------------------------------

bool nD3D9Server::GetSoftwareProcessing()
{
    n_assert(this->d3d9Device);
    // The pure hardware and pure software modes are fixed at creation. Only mixed mode asks the
    // device for its current setting.
    switch (this->deviceBehaviourFlags & VertexProcessingFlags)
    {
    case CreateHardwareVertexProcessing:
        return false;
    case CreateSoftwareVertexProcessing:
        return true;
    case CreateMixedVertexProcessing:
        return this->d3d9Device->GetSoftwareVertexProcessing();
    default:
        n_fatal_error("nD3D9Server::GetSoftwareProcessing(): can't happen!");
    }
}

void nD3D9Server::SetSoftwareProcessing(bool b)
{
    n_assert(this->d3d9Device);
    // Switching applies only to a mixed-mode device; in the other two modes the call does nothing.
    if (CreateMixedVertexProcessing == (this->deviceBehaviourFlags & VertexProcessingFlags))
    {
        Result hr = this->d3d9Device->SetSoftwareVertexProcessing(b);
        n_assert(Succeeded(hr));
    }
}

//------------------------------------------------------------------------------
//  Frame
//------------------------------------------------------------------------------

bool nD3D9Server::BeginFrame()
{
    if (!nGfxServer2::BeginFrame())
    {
        return false;
    }
    // A device that is lost or failed to reset skips the frame. inBeginFrame is cleared so no
    // frame stays open after the false return.
    if (!this->TestResetDevice())
    {
        this->inBeginFrame = false;
        return false;
    }
    this->UpdateCursor();
    // The shared shader gets the time server's clock once per frame.
    if (nShader2* shared = this->SharedShader())
    {
        shared->SetFloat(nShaderState::Time, float(nTimeServer::Instance()->GetTime()));
    }
    return true;
}

bool nD3D9Server::BeginScene()
{
    n_assert(this->displayOpen);
    if (!nGfxServer2::BeginScene())
    {
        return false;
    }
    n_assert(this->d3d9Device);
    // Resolution and half pixel size come from the current render target or, without one, from the
    // display mode. For example, 800 by 600 gives a half pixel of 0.000625 by about 0.000833.
    if (nShader2* shared = this->SharedShader())
    {
        int w = 0;
        int h = 0;
        this->GetCurrentTargetSize(w, h);
        shared->SetVector4(nShaderState::DisplayResolution, vector4(float(w), float(h), 0.0f, 0.0f));
        shared->SetVector4(nShaderState::HalfPixelSize, vector4(0.5f / float(w), 0.5f / float(h), 0.0f, 0.0f));
    }
    if (Failed(this->d3d9Device->BeginScene()))
    {
        n_log_print("nD3D9Server: BeginScene() on d3d device failed!\n");
        this->inBeginScene = false;
        return false;
    }
    return true;
}

void nD3D9Server::EndScene()
{
    n_assert(this->inBeginScene);
    n_assert(this->d3d9Device);
    Result hr = this->d3d9Device->EndScene();
    if (Failed(hr))
    {
        n_dxtrace(hr, "EndScene() on D3D device failed!");
    }
    nGfxServer2::EndScene();
}

void nD3D9Server::PresentScene()
{
    // Presenting is allowed only outside a scene.
    n_assert(!this->inBeginScene);
    n_assert(this->d3d9Device);
    // presentImmediate chooses the device's immediate present over its normal one. A failed
    // present is only logged.
    const Result presented =
        this->presentImmediate ? this->d3d9Device->PresentImmediate() : this->d3d9Device->Present();
    if (Failed(presented))
    {
        n_log_print("nD3D9Server::PresentScene(): failed to present scene!\n");
    }
    nGfxServer2::PresentScene();
}

void nD3D9Server::EndFrame()
{
    // Counters collected during the frame are published to the watchers and reset here, once per
    // frame.
    this->UpdateStatistics();
    nGfxServer2::EndFrame();
}

void nD3D9Server::Clear(int bufferTypes, float red, float green, float blue, float alpha, float z, int stencil)
{
    n_assert(this->d3d9Device);
    uint32_t flags = 0;
    if (bufferTypes & ColorBuffer)
    {
        flags |= ClearTarget;
    }
    if (bufferTypes & DepthBuffer)
    {
        flags |= ClearZBuffer;
    }
    const Format depthFormat = this->presentParams.autoDepthStencilFormat;
    // The stencil is cleared only with D24S8 or D24X4S4, the two depth formats here that carry
    // stencil bits.
    if ((bufferTypes & StencilBuffer) && (Format::D24S8 == depthFormat || Format::D24X4S4 == depthFormat))
    {
        flags |= ClearStencil;
    }
    // Channels become bytes packed in alpha, red, green, blue order, so the clear in OpenDisplay
    // gives opaque black.
    const Color color = MakeColor(PackComponent(alpha), PackComponent(red), PackComponent(green), PackComponent(blue));
    Result hr = this->d3d9Device->Clear(flags, color, z, uint32_t(stencil));
    if (Failed(hr))
    {
        n_dxtrace(hr, "In nD3D9Server::Clear(): Clear() on D3D device failed!");
    }
}

void nD3D9Server::GetCurrentTargetSize(int& width, int& height) const
{
    // When render target 0 is set, it decides the size; otherwise the display mode's size is used.
    if (this->refRenderTargets[0].isvalid())
    {
        width = this->refRenderTargets[0]->GetWidth();
        height = this->refRenderTargets[0]->GetHeight();
        return;
    }
    const nDisplayMode2& mode = this->GetDisplayMode();
    width = mode.GetWidth();
    height = mode.GetHeight();
}

//------------------------------------------------------------------------------
//  Cursor, scissor rectangle and clip planes
//------------------------------------------------------------------------------

void nD3D9Server::UpdateCursor()
{
    // Does work only when cursorDirty is set, and clears the flag first. Without a device the
    // change is dropped until something marks the cursor dirty again, as OnDeviceRestored does.
    if (!this->cursorDirty)
    {
        return;
    }
    this->cursorDirty = false;
    Device* device = this->d3d9Device.get();
    if (!device)
    {
        return;
    }
    if (nTexture2* cursorTexture = this->mouseCursor.GetTexture())
    {
        if (!cursorTexture->IsLoaded())
        {
            const bool mouseCursorLoaded = cursorTexture->Load();
            n_assert(mouseCursorLoaded);
            // the next frame applies it again
            this->cursorDirty = true;
        }
        // The cursor image is level 0 of the cursor texture, and the hotspot comes from the mouse
        // cursor.
        Texture* d3d9Tex = static_cast<nD3D9Texture*>(cursorTexture)->GetTexture2D();
        n_assert(d3d9Tex);
        Surface* surfPtr = d3d9Tex->GetSurfaceLevel(0);
        if (!surfPtr)
        {
            n_dxtrace(Result::Fail, "In nD3D9Server::UpdateCursor(): GetSurfaceLevel() failed!");
        }
        n_assert(surfPtr);
        Result hr = device->SetCursorProperties(uint32_t(this->mouseCursor.GetHotspotX()),
                                                uint32_t(this->mouseCursor.GetHotspotY()), surfPtr);
        if (Failed(hr))
        {
            n_dxtrace(hr, "In nD3D9Server::UpdateCursor(): SetCursorProperties() failed!");
        }
    }
    // None and System both hide the device cursor. System shows the window's arrow cursor instead,
    // while Custom shows the device cursor.
    switch (this->cursorVisibility)
    {
    case None:
    case System:
        device->ShowCursor(false);
        break;
    case Custom:
        device->ShowCursor(true);
        break;
    }
    if (System == this->cursorVisibility && this->windowHandler.GetWindow())
    {
        this->windowHandler.GetWindow()->ShowArrowCursor();
    }
}

void nD3D9Server::SetScissorRect(const rectangle& r)
{
    n_assert(this->d3d9Device);
    nGfxServer2::SetScissorRect(r);
    this->UpdateScissorRect();
}

void nD3D9Server::UpdateScissorRect()
{
    n_assert(this->d3d9Device);
    int w = 0;
    int h = 0;
    this->GetCurrentTargetSize(w, h);
    Rect r;
    // The scissor rectangle is stored as fractions of the target size. On an 800-wide target, v0.x
    // 0.25 and v1.x 0.75 give left 200 and right 600.
    r.left = int32_t(float(w) * this->scissorRect.v0.x);
    r.top = int32_t(float(h) * this->scissorRect.v0.y);
    r.right = int32_t(float(w) * this->scissorRect.v1.x);
    r.bottom = int32_t(float(h) * this->scissorRect.v1.y);
    this->d3d9Device->SetScissorRect(r);
}

void nD3D9Server::SetClipPlanes(const nArray<vector4>& planes)
{
    n_assert(this->d3d9Device);
    nGfxServer2::SetClipPlanes(planes);
    // On DX7 the planes are only recorded by the base class and never reach the device.
    if (DX7 == this->GetFeatureSet())
    {
        return;
    }
    // At most maxUserClipPlanes planes are set, and each set plane i turns on bit i. Three planes
    // give mask 7, and an empty list gives 0, which disables every user clip plane.
    const int n = n_min(int(this->devCaps.maxUserClipPlanes), this->clipPlanes.Size());
    uint32_t mask = 0;
    for (int i = 0; i < n; i++)
    {
        const vector4& p = this->clipPlanes[i];
        const float plane[4] = {p.x, p.y, p.z, p.w};
        Result hr = this->d3d9Device->SetClipPlane(uint32_t(i), plane);
        if (Failed(hr))
        {
            n_dxtrace(hr, "SetClipPlane() failed!");
        }
        mask |= 1u << i;
    }
    Result hr = this->d3d9Device->SetRenderState(RenderState::ClipPlaneEnable, mask);
    if (Failed(hr))
    {
        n_dxtrace(hr, "Enable clip planes failed!");
    }
}

//------------------------------------------------------------------------------
//  Statistics
//------------------------------------------------------------------------------

void nD3D9Server::UpdateStatistics()
{
    const double t = nTimeServer::Instance()->GetTime();
    // The frame time is floored at one microsecond, so the rate stays finite at no more than one
    // million frames per second.
    double dt = t - this->statsFrameTime;
    if (dt < 0.000001)
    {
        dt = 0.000001;
    }
    this->watchFPS = float(1.0 / dt);
    this->watchNumPrimitives = this->statsNumPrimitives;
    this->watchNumDrawCalls = this->statsNumDrawCalls;
    this->watchNumRenderStateChanges = this->statsNumRenderStateChanges;
    // The counters restart at zero, and the current time becomes the start of the next frame.
    this->statsNumPrimitives = 0;
    this->statsNumDrawCalls = 0;
    this->statsNumRenderStateChanges = 0;
    this->statsNumTextureChanges = 0;
    this->statsFrameTime = t;
}

//------------------------------------------------------------------------------
//  Gamma
//------------------------------------------------------------------------------

void nD3D9Server::ComputeGammaRamp(float gamma, float brightness, float contrast, GammaRamp& ramp)
{
    // Gamma is floored at MinGamma. Each of the 256 entries scales i by 1/255, raises it to
    // 1/gamma and applies contrast and brightness. With gamma 1, brightness 0.5 and contrast 0.5
    // this reduces to i/255 times 65535, so entry 255 gives 65535 and entry 0 gives 0. All three
    // channels get the same curve.
    const double g = gamma > MinGamma ? gamma : MinGamma;
    const double b = brightness;
    const double c = contrast;
    for (int i = 0; i < 256; i++)
    {
        const double v = pow(i * 0.003921569, 1.0 / g) * (c + 0.5) * 65535.0 + (b - 0.5) * 32768.0 - c * 32768.0 +
                         16384.0;
        // truncated toward zero, then clamped
        const double t = v < -1.0e9 ? -1.0e9 : (v > 1.0e9 ? 1.0e9 : v);
        long value = long(t);
        value = value < 0 ? 0 : (value > 65535 ? 65535 : value);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(value);
    }
}

void nD3D9Server::AdjustGamma()
{
    GammaRamp ramp;
    ComputeGammaRamp(this->gamma, this->brightness, this->contrast, ramp);
    // A fullscreen device with fullscreen gamma support takes the ramp directly. Otherwise the
    // ramp goes to the window, if there is one.
    if (nDisplayMode2::Fullscreen == this->GetDisplayMode().GetType() && this->d3d9Device &&
        this->devCaps.fullScreenGamma)
    {
        this->d3d9Device->SetGammaRamp(ramp, true);
    }
    else if (platform::window::Window* w = this->windowHandler.GetWindow())
    {
        w->SetGammaRamp(ramp.red, ramp.green, ramp.blue);
    }
}

void nD3D9Server::RestoreGamma()
{
    GammaRamp ramp;
    // The identity ramp maps entry i to i * 256, so entry 255 gives 65280.
    for (int i = 0; i < 256; i++)
    {
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(i * 256);
    }
    if (nDisplayMode2::Fullscreen == this->GetDisplayMode().GetType() && this->d3d9Device &&
        this->devCaps.fullScreenGamma)
    {
        this->d3d9Device->SetGammaRamp(ramp, true);
    }
    else if (platform::window::Window* w = this->windowHandler.GetWindow())
    {
        // the display's ramp follows the window that set it last
        w->SetGammaRamp(ramp.red, ramp.green, ramp.blue);
    }
}

//------------------------------------------------------------------------------
//  Screenshots
//------------------------------------------------------------------------------

bool nD3D9Server::SaveScreenShot(const char* fileName, int fileFormat)
{
    n_assert(fileName);
    n_assert(this->d3d9Device);
    // The file name passes through the file server's ManglePath before any message or write uses
    // it.
    const nString path = nFileServer2::Instance()->ManglePath(fileName);
    if (!this->captureSurface || !this->backBufferSurface)
    {
        n_log_print("nD3D9Server::SaveScreenShot(): no back buffer to save to '%s'\n", path.Get());
        return false;
    }
    // The back buffer is copied into the system-memory capture surface made in OnDeviceRestored,
    // and the writer reads that memory directly.
    Result hr = this->d3d9Device->GetRenderTargetData(this->backBufferSurface, this->captureSurface.get());
    if (Failed(hr))
    {
        n_log_print("nD3D9Server::SaveScreenShot(): cannot read the back buffer for '%s' (%s)\n", path.Get(),
                    ResultString(hr));
        return false;
    }
    const Format format = this->captureSurface->GetFormat();
    // Only the five 16- and 32-bit RGB formats accepted by IsSavableFormat are written; any other
    // format fails with a log line.
    if (!IsSavableFormat(format))
    {
        n_log_print("nD3D9Server::SaveScreenShot(): the back buffer format %s cannot be saved to '%s'\n",
                    FormatName(this->captureSurface->GetFormat()), path.Get());
        return false;
    }
    std::string error;
    // fileFormat is turned into an image file format, and the capture surface's memory, size and
    // pitch are handed to the writer. A writer error is logged with its text. Every failure
    // returns false, and true means the file was written.
    if (!platform::d3dx::SaveSurfaceToFile(path.Get(), platform::d3dx::ImageFileFormatFromValue(fileFormat), format,
                                           this->captureSurface->MemoryData(), int(this->captureSurface->Width()),
                                           int(this->captureSurface->Height()), this->captureSurface->Pitch(),
                                           &error))
    {
        n_log_print("nD3D9Server::SaveScreenShot(): could not write '%s': %s\n", path.Get(), error.c_str());
        return false;
    }
    return true;
}

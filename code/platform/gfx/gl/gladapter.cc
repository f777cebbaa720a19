/*
 * Answers capability and format queries for the OpenGL back end and creates its device. The
 * constructor fixes the caps and identifier, which the getters copy out. Format checks rest on
 * GetGLFormat, IsGLRenderable and IsDepthFormat. CreateDevice validates the parameters, creates a
 * GL context, checks the driver's version and clip control, then gives the context, per-device
 * caps and the S3TC flag to GLDevice. lastError is cleared at the start of each CreateDevice and
 * holds the reason for a failure, possibly written by GLContext::Create.
 */
#include "platform/gfx/gl/gladapter.h"

#include "platform/gfx/adaptertable.h"
#include "platform/gfx/gl/glcontext.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/gl/glformat.h"
#include "platform/gfx/gl/glinc.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform
{
namespace gfx
{
namespace
{
// Every adapter format outside these five makes the format checks answer NotAvailable.
bool IsDisplayFormat(Format f)
{
    return f == Format::X8R8G8B8 || f == Format::A8R8G8B8 || f == Format::R5G6B5 || f == Format::X1R5G5B5 ||
           f == Format::A1R5G5B5;
}

// Uses indexed glGetStringi and compares exact names, so one name can never match as the prefix of
// another. As a GL call it needs a context, so it runs only after GLContext::Create in
// CreateDevice.
bool HasExtension(const char* name)
{
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
    {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (e && strcmp(e, name) == 0)
        {
            return true;
        }
    }
    return false;
}
}

// These caps are fixed and never queried from the driver; maxVertexAttributes is filled per device
// in CreateDevice.
GLAdapter::GLAdapter()
{
    this->caps.vertexShaderVersion = VertexShaderVersion(3, 0);
    this->caps.pixelShaderVersion = PixelShaderVersion(3, 0);
    this->caps.hwTransformAndLight = true;
    this->caps.fullScreenGamma = true;
    this->caps.maxActiveLights = MaxLights;
    this->caps.numSimultaneousRTs = MaxRenderTargets;
    this->caps.maxUserClipPlanes = MaxClipPlanes;
    this->caps.maxStreams = MaxStreams;
    this->caps.maxTextureWidth = 8192;
    this->caps.maxTextureHeight = 8192;
    this->identifier.driver = "OpenGL 3.3 core";
    this->identifier.description = "OpenGL 3.3 core device";
}

Result GLAdapter::GetAdapterIdentifier(AdapterIdentifier* out)
{
    if (!out)
    {
        return Result::InvalidCall;
    }
    *out = this->identifier;
    return Result::Ok;
}

Result GLAdapter::GetDeviceCaps(Caps* out)
{
    if (!out)
    {
        return Result::InvalidCall;
    }
    *out = this->caps;
    return Result::Ok;
}

// The 1024x768 60 Hz default stays when SDL video is not initialized or the desktop query fails. A
// 16-bit desktop mode maps to R5G6B5 and every other depth to X8R8G8B8.
Result GLAdapter::GetAdapterDisplayMode(DisplayMode* out)
{
    if (!out)
    {
        return Result::InvalidCall;
    }
    out->width = 1024;
    out->height = 768;
    out->refreshRate = 60;
    out->format = Format::X8R8G8B8;
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
    {
        out->width = uint32_t(mode.w);
        out->height = uint32_t(mode.h);
        out->refreshRate = uint32_t(mode.refresh_rate);
        out->format = SDL_BITSPERPIXEL(mode.format) == 16 ? Format::R5G6B5 : Format::X8R8G8B8;
    }
    return Result::Ok;
}

// Usages are checked in order: depth-stencil first, then render target. A depth format without
// either usage is offered only as a 2D texture or surface, so a depth cube texture answers
// NotAvailable.
Result GLAdapter::CheckDeviceFormat(Format adapterFormat, uint32_t usage, ResourceType type, Format format)
{
    if (!IsDisplayFormat(adapterFormat))
    {
        return Result::NotAvailable;
    }
    GLFormat glFormat;
    if (!GetGLFormat(format, true, &glFormat))
    {
        return Result::NotAvailable;
    }
    if (usage & UsageDepthStencil)
    {
        return glFormat.depth && type != ResourceType::CubeTexture ? Result::Ok : Result::NotAvailable;
    }
    if (usage & UsageRenderTarget)
    {
        return IsGLRenderable(format) ? Result::Ok : Result::NotAvailable;
    }
    if (glFormat.depth)
    {
        // depth textures exist (shadow buffers), as 2D textures only
        return type == ResourceType::Texture || type == ResourceType::Surface ? Result::Ok : Result::NotAvailable;
    }
    return Result::Ok;
}

Result GLAdapter::CheckDepthStencilMatch(Format adapterFormat, Format renderTargetFormat, Format depthStencilFormat)
{
    return IsDisplayFormat(adapterFormat) && IsGLRenderable(renderTargetFormat) && IsDepthFormat(depthStencilFormat)
               ? Result::Ok
               : Result::NotAvailable;
}

// Only 0, meaning no multisampling, is offered, whatever the format or windowing.
Result GLAdapter::CheckDeviceMultiSampleType(Format, bool, uint32_t multiSampleType)
{
    return multiSampleType == 0 ? Result::Ok : Result::NotAvailable;
}

Result GLAdapter::CreateDevice(uint32_t behaviourFlags, const PresentParams& params, std::unique_ptr<Device>* out)
{
    this->lastError.clear();
    // Counts how many of the three vertex processing flags are set, and exactly one is required:
    // Software with Hardware gives 2 and fails with InvalidCall.
    int vp = ((behaviourFlags & CreateSoftwareVertexProcessing) ? 1 : 0) +
             ((behaviourFlags & CreateMixedVertexProcessing) ? 1 : 0) +
             ((behaviourFlags & CreateHardwareVertexProcessing) ? 1 : 0);
    if (!out || vp != 1 || params.backBufferWidth == 0 || params.backBufferHeight == 0 ||
        params.backBufferWidth > this->caps.maxTextureWidth || params.backBufferHeight > this->caps.maxTextureHeight)
    {
        this->lastError = "invalid device parameters";
        return Result::InvalidCall;
    }
    if (!IsGLRenderable(params.backBufferFormat) ||
        (params.enableAutoDepthStencil && !IsDepthFormat(params.autoDepthStencilFormat)))
    {
        this->lastError = "back buffer or depth format not offered";
        return Result::NotAvailable;
    }
    // The GL queries below come after the context is created.
    std::unique_ptr<GLContext> context = GLContext::Create(params.deviceWindow, &this->lastError);
    if (!context)
    {
        return Result::NotAvailable;
    }
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Requires at least 3.3, and clip control either from 4.5 or later or from
    // GL_ARB_clip_control. So 4.1 without the extension is rejected, while 3.3 with it passes.
    if (major < 3 || (major == 3 && minor < 3) ||
        !(major > 4 || (major == 4 && minor >= 5) || HasExtension("GL_ARB_clip_control")))
    {
        this->lastError = "the driver lacks OpenGL 3.3 with clip control";
        return Result::NotAvailable;
    }
    bool s3tc = HasExtension("GL_EXT_texture_compression_s3tc");
    // 16 stays if the query writes nothing; a negative answer is clamped to 0 below.
    GLint maxAttributes = 16;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer)
    {
        // The renderer string replaces the description in the adapter's own identifier, so later
        // GetAdapterIdentifier calls report it.
        this->identifier.description = renderer;
    }
    // This is a copy, so the adapter's fixed caps stay unchanged and only the device sees
    // maxVertexAttributes.
    Caps deviceCaps = this->caps;
    deviceCaps.maxVertexAttributes = uint32_t(std::max(maxAttributes, GLint(0)));
    out->reset(new GLDevice(std::move(context), deviceCaps, params, behaviourFlags, s3tc));
    return Result::Ok;
}

void RegisterGLAdapter()
{
    // The factory makes a fresh GLAdapter on each call; 10 is its priority in the table.
    AdapterTable::Register("gl", [] { return std::unique_ptr<Adapter>(new GLAdapter()); }, 10);
}
}
}

/*
 * Implements a test adapter that answers from its NullAdapterConfig and logs each query and
 * CreateDevice call as a line of text in calls. Refusals added through RefuseFormat and
 * RefuseDepthStencilMatch turn matching checks into NotAvailable, and every other check gives Ok.
 * CreateDevice validates the behaviour flags and present parameters, then makes a NullDevice with
 * the configured caps and hands on the recording and pixel-keeping switches. RegisterNullAdapter
 * puts a factory for the adapter into the adapter table under "null".
 */
#include "platform/gfx/null/nulladapter.h"

#include "platform/gfx/adaptertable.h"
#include "platform/gfx/null/nulldevice.h"

#include <sstream>

namespace platform
{
namespace gfx
{
namespace
{
// Names a resource type in the call record; a value outside the switch gives "?".
const char* TypeName(ResourceType t)
{
    switch (t)
    {
    case ResourceType::Surface: return "Surface";
    case ResourceType::Volume: return "Volume";
    case ResourceType::Texture: return "Texture";
    case ResourceType::VolumeTexture: return "VolumeTexture";
    case ResourceType::CubeTexture: return "CubeTexture";
    case ResourceType::VertexBuffer: return "VertexBuffer";
    case ResourceType::IndexBuffer: return "IndexBuffer";
    }
    return "?";
}
}

// Gives a usable identity and desktop mode, which a test can overwrite through Config() before the
// adapter is asked.
NullAdapterConfig::NullAdapterConfig()
{
    this->identifier.driver = "null";
    this->identifier.description = "Null device";
    this->desktopMode.width = 1024;
    this->desktopMode.height = 768;
    this->desktopMode.refreshRate = 60;
    this->desktopMode.format = Format::X8R8G8B8;
}

NullAdapter::NullAdapter(const NullAdapterConfig& config) : config(config)
{
}

void NullAdapter::RefuseFormat(Format format, uint32_t usage)
{
    // A loose refusal never compares type, so the Surface stored here only fills the field.
    this->refusals.push_back({format, usage, false, ResourceType::Surface});
}

void NullAdapter::RefuseFormat(Format format, uint32_t usage, ResourceType type)
{
    this->refusals.push_back({format, usage, true, type});
}

void NullAdapter::RefuseDepthStencilMatch(Format renderTarget, Format depthStencil)
{
    this->refusedMatches.emplace_back(renderTarget, depthStencil);
}

Result NullAdapter::GetAdapterIdentifier(AdapterIdentifier* out)
{
    this->calls.push_back("GetAdapterIdentifier()");
    if (!out)
    {
        return Result::InvalidCall;
    }
    *out = this->config.identifier;
    return Result::Ok;
}

Result NullAdapter::GetDeviceCaps(Caps* out)
{
    this->calls.push_back("GetDeviceCaps()");
    if (!out)
    {
        return Result::InvalidCall;
    }
    *out = this->config.caps;
    return Result::Ok;
}

Result NullAdapter::GetAdapterDisplayMode(DisplayMode* out)
{
    this->calls.push_back("GetAdapterDisplayMode()");
    if (!out)
    {
        return Result::InvalidCall;
    }
    *out = this->config.desktopMode;
    return Result::Ok;
}

Result NullAdapter::CheckDeviceFormat(Format adapterFormat, uint32_t usage, ResourceType type, Format format)
{
    std::ostringstream call;
    call << "CheckDeviceFormat(" << FormatName(adapterFormat) << ", " << usage << ", " << TypeName(type) << ", "
         << FormatName(format) << ")";
    // The call is logged before any check, so refused and invalid calls appear in the record too.
    this->calls.push_back(call.str());
    // Unknown is rejected before the refusals are consulted, even when no refusal names it.
    if (format == Format::Unknown)
    {
        return Result::InvalidCall;
    }
    for (const Refusal& r : this->refusals)
    {
        if (r.format != format)
        {
            continue;
        }
        // An exact refusal needs equal usage and type. A loose refusal with usage 0 matches every
        // check of the format; otherwise any shared bit matches. For example, a refusal with usage
        // 0x1 blocks a check with usage 0x3, but a check with usage 0 passes because 0 & 0x1 is 0.
        if (r.exact ? (r.usage == usage && r.type == type) : (r.usage == 0 || (r.usage & usage) != 0))
        {
            return Result::NotAvailable;
        }
    }
    return Result::Ok;
}

Result NullAdapter::CheckDepthStencilMatch(Format adapterFormat, Format renderTargetFormat,
                                           Format depthStencilFormat)
{
    std::ostringstream call;
    call << "CheckDepthStencilMatch(" << FormatName(adapterFormat) << ", " << FormatName(renderTargetFormat)
         << ", " << FormatName(depthStencilFormat) << ")";
    this->calls.push_back(call.str());
    for (const auto& m : this->refusedMatches)
    {
        // Only the render target and depth pair is compared; the adapter format plays no part.
        if (m.first == renderTargetFormat && m.second == depthStencilFormat)
        {
            return Result::NotAvailable;
        }
    }
    return Result::Ok;
}

Result NullAdapter::CheckDeviceMultiSampleType(Format surfaceFormat, bool windowed, uint32_t multiSampleType)
{
    std::ostringstream call;
    call << "CheckDeviceMultiSampleType(" << FormatName(surfaceFormat) << ", " << (windowed ? 1 : 0) << ", "
         << multiSampleType << ")";
    this->calls.push_back(call.str());
    // Type 0, meaning no multisampling, is always offered; any other type must be listed in the
    // config.
    if (multiSampleType == 0)
    {
        return Result::Ok;
    }
    for (uint32_t t : this->config.multiSampleTypes)
    {
        if (t == multiSampleType)
        {
            return Result::Ok;
        }
    }
    return Result::NotAvailable;
}

Result NullAdapter::CreateDevice(uint32_t behaviourFlags, const PresentParams& params,
                                 std::unique_ptr<Device>* out)
{
    std::ostringstream call;
    call << "CreateDevice(" << behaviourFlags << ", " << params.backBufferWidth << "x" << params.backBufferHeight
         << ", " << FormatName(params.backBufferFormat) << ", " << FormatName(params.autoDepthStencilFormat) << ")";
    this->calls.push_back(call.str());
    // The flags and parameters are stored before validation, so a test can see what a refused call
    // asked for.
    this->lastBehaviourFlags = behaviourFlags;
    this->lastPresentParams = params;
    if (!out || params.backBufferWidth == 0 || params.backBufferHeight == 0)
    {
        return Result::InvalidCall;
    }
    // Exactly one vertex processing mode must be requested: with none or with two of the three
    // bits set, vp is not 1 and the call fails.
    int vp = ((behaviourFlags & CreateSoftwareVertexProcessing) ? 1 : 0) +
             ((behaviourFlags & CreateMixedVertexProcessing) ? 1 : 0) +
             ((behaviourFlags & CreateHardwareVertexProcessing) ? 1 : 0);
    if (vp != 1)
    {
        return Result::InvalidCall;
    }
    if ((behaviourFlags & CreateHardwareVertexProcessing) && !this->config.caps.hwTransformAndLight)
    {
        return Result::InvalidCall;
    }
    // A failing createDeviceResult lets a test make creation fail after the argument checks have
    // passed.
    if (Failed(this->config.createDeviceResult))
    {
        return this->config.createDeviceResult;
    }
    NullDevice* device = new NullDevice(this->config.caps, params, behaviourFlags);
    device->SetRecording(this->config.recordCalls);
    device->SetKeepPixels(this->config.keepPixels);
    out->reset(device);
    return Result::Ok;
}

void RegisterNullAdapter()
{
    // The factory makes a fresh NullAdapter with the default config on each call.
    AdapterTable::Register("null", [] { return std::unique_ptr<Adapter>(new NullAdapter()); }, 0);
}
}
}

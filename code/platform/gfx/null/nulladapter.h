#ifndef PLATFORM_GFX_NULL_NULLADAPTER_H
#define PLATFORM_GFX_NULL_NULLADAPTER_H
//------------------------------------------------------------------------------
//  The null adapter: answers what its configuration says and makes null
//  devices. Tests set the capabilities, the adapter's identity, the desktop
//  mode and which formats are refused, then watch the calls it got.
//------------------------------------------------------------------------------
#include "platform/gfx/device.h"

#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
struct NullAdapterConfig
{
    NullAdapterConfig();

    Caps caps;
    AdapterIdentifier identifier;
    DisplayMode desktopMode;
    Result createDeviceResult = Result::Ok;
    /// multisample types offered besides 0
    std::vector<uint32_t> multiSampleTypes;
    /// what the devices it makes keep for a test to read (NullDevice's
    /// SetRecording and SetKeepPixels), from their first call on
    bool recordCalls = false;
    bool keepPixels = false;
};

class NullAdapter : public Adapter
{
public:
    explicit NullAdapter(const NullAdapterConfig& config = NullAdapterConfig());

    NullAdapterConfig& Config() { return this->config; }
    /// Refuses `format` for resources with any of the `usage` bits (0: for
    /// every check of that format).
    void RefuseFormat(Format format, uint32_t usage = 0);
    /// Refuses `format` of resource `type` with exactly `usage`.
    void RefuseFormat(Format format, uint32_t usage, ResourceType type);
    /// Refuses a render target and depth format pair.
    void RefuseDepthStencilMatch(Format renderTarget, Format depthStencil);

    /// The calls so far ("CheckDeviceFormat(X8R8G8B8, 2, Surface, D24S8)").
    const std::vector<std::string>& Calls() const { return this->calls; }
    uint32_t LastBehaviourFlags() const { return this->lastBehaviourFlags; }
    const PresentParams& LastPresentParams() const { return this->lastPresentParams; }

    Result GetAdapterIdentifier(AdapterIdentifier* out) override;
    Result GetDeviceCaps(Caps* out) override;
    Result GetAdapterDisplayMode(DisplayMode* out) override;
    Result CheckDeviceFormat(Format adapterFormat, uint32_t usage, ResourceType type, Format format) override;
    Result CheckDepthStencilMatch(Format adapterFormat, Format renderTargetFormat,
                                  Format depthStencilFormat) override;
    Result CheckDeviceMultiSampleType(Format surfaceFormat, bool windowed, uint32_t multiSampleType) override;
    Result CreateDevice(uint32_t behaviourFlags, const PresentParams& params,
                        std::unique_ptr<Device>* out) override;

private:
    struct Refusal
    {
        Format format;
        uint32_t usage;
        bool exact;
        ResourceType type;
    };

    NullAdapterConfig config;
    std::vector<Refusal> refusals;
    std::vector<std::pair<Format, Format>> refusedMatches;
    std::vector<std::string> calls;
    uint32_t lastBehaviourFlags = 0;
    PresentParams lastPresentParams;
};

/// Puts the null back end into the device table as "null" (the fallback).
void RegisterNullAdapter();
}
}
#endif

#ifndef PLATFORM_GFX_GL_GLADAPTER_H
#define PLATFORM_GFX_GL_GLADAPTER_H
//------------------------------------------------------------------------------
//  The adapter of the GL device: fixed capabilities of an OpenGL 3.3 core
//  driver, format answers from what GL can hold, and device creation (on
//  the present parameters' window, else headless).
//------------------------------------------------------------------------------
#include "platform/gfx/device.h"

#include <string>

namespace platform
{
namespace gfx
{
class GLAdapter : public Adapter
{
public:
    GLAdapter();


    Result GetAdapterIdentifier(AdapterIdentifier* out) override;
    Result GetDeviceCaps(Caps* out) override;
    Result GetAdapterDisplayMode(DisplayMode* out) override;
    Result CheckDeviceFormat(Format adapterFormat, uint32_t usage, ResourceType type, Format format) override;
    Result CheckDepthStencilMatch(Format adapterFormat, Format renderTargetFormat,
                                  Format depthStencilFormat) override;
    Result CheckDeviceMultiSampleType(Format surfaceFormat, bool windowed, uint32_t multiSampleType) override;
    Result CreateDevice(uint32_t behaviourFlags, const PresentParams& params,
                        std::unique_ptr<Device>* out) override;
    std::string LastError() const override { return this->lastError; }

private:
    Caps caps;
    AdapterIdentifier identifier;
    std::string lastError;
};

/// Puts the GL back end into the device table as "gl", preferred to null.
/// Programs that render link glregistration.cc, which calls it.
void RegisterGLAdapter();
}
}
#endif

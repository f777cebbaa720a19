#ifndef PLATFORM_GFX_CAPS_H
#define PLATFORM_GFX_CAPS_H
//------------------------------------------------------------------------------
//  What an adapter offers: capabilities, identity, display mode.
//
//  Shader versions use the encoding the engine compares against:
//  vertex 0xFFFE0000 | major << 8 | minor, pixel 0xFFFF0000 | major << 8 |
//  minor (vertex 2.0 is 0xFFFE0200).
//------------------------------------------------------------------------------
#include "platform/gfx/format.h"

#include <cstdint>
#include <string>

namespace platform
{
namespace gfx
{
inline uint32_t VertexShaderVersion(uint32_t major, uint32_t minor)
{
    return 0xFFFE0000u | (major << 8) | minor;
}

inline uint32_t PixelShaderVersion(uint32_t major, uint32_t minor)
{
    return 0xFFFF0000u | (major << 8) | minor;
}

struct Caps
{
    uint32_t vertexShaderVersion = VertexShaderVersion(3, 0);
    uint32_t pixelShaderVersion = PixelShaderVersion(3, 0);
    bool hwTransformAndLight = true;   ///< hardware transform and lighting
    bool fullScreenGamma = true;       ///< the gamma ramp works full screen
    uint32_t maxActiveLights = 8;
    uint32_t numSimultaneousRTs = 4;
    uint32_t maxUserClipPlanes = 6;
    uint32_t maxStreams = 16;
    uint32_t maxVertexAttributes = 16;  ///< input slots a program can read
    uint32_t maxTextureWidth = 4096;
    uint32_t maxTextureHeight = 4096;
    uint32_t maxPrimitiveCount = 0xFFFFFF;
    uint32_t maxVertexIndex = 0xFFFFFF;
    bool twoSidedStencil = true;
    bool instancing = true;             ///< stream frequencies work
};

struct AdapterIdentifier
{
    std::string driver;
    std::string description;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
};

struct DisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = Format::Unknown;
};
}
}
#endif

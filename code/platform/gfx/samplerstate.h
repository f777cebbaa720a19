#ifndef PLATFORM_GFX_SAMPLERSTATE_H
#define PLATFORM_GFX_SAMPLERSTATE_H
//------------------------------------------------------------------------------
//  Sampler states with their Direct3D meanings and numbering of values.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace gfx
{
enum class SamplerState : uint32_t
{
    AddressU = 0,
    AddressV,
    AddressW,
    BorderColor,
    MagFilter,
    MinFilter,
    MipFilter,
    MipMapLodBias,   ///< float bits
    MaxMipLevel,
    MaxAnisotropy,
    SRGBTexture,
    NumSamplerStates
};

enum TextureAddress : uint32_t
{
    AddressWrap = 1,
    AddressMirror = 2,
    AddressClamp = 3,
    AddressBorder = 4,
    AddressMirrorOnce = 5,
};

/// Filter values are those of TextureFilter: None 0, Point 1, Linear 2,
/// Anisotropic 3.

/// Texture units a device offers to programs.
const uint32_t MaxSamplers = 16;

const char* SamplerStateName(SamplerState s);
uint32_t SamplerStateDefault(SamplerState s);
bool SamplerStateFromName(const char* name, SamplerState* out);
/// Reads "Wrap", "Clamp", "Linear", "Point", ... or a number.
bool ParseSamplerStateValue(SamplerState s, const char* text, uint32_t* out);
}
}
#endif

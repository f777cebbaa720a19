/*
 * Gives each sampler state a name and the value a fresh device starts with, both taken from one
 * table indexed by the state's number, and reads names and values from text without regard to
 * case. ParseSamplerStateValue picks a list of enumerator names by state and falls back to a
 * number; only the LOD bias is read as a decimal, stored as float bits.
 */
#include "platform/gfx/samplerstate.h"

#include "platform/gfx/types.h"

#include <cstdlib>
#include <strings.h>

namespace platform
{
namespace gfx
{
namespace
{
struct SamplerInfo
{
    const char* name;
    uint32_t defaultValue;
};

// Entries are in SamplerState order because lookups index by the state's number; the static_assert
// below catches a missing entry but not a misplaced one.
const SamplerInfo samplerInfos[] = {
    {"AddressU", AddressWrap},
    {"AddressV", AddressWrap},
    {"AddressW", AddressWrap},
    {"BorderColor", 0},
    {"MagFilter", uint32_t(TextureFilter::Point)},
    {"MinFilter", uint32_t(TextureFilter::Point)},
    {"MipFilter", uint32_t(TextureFilter::None)},
    {"MipMapLodBias", 0},
    {"MaxMipLevel", 0},
    {"MaxAnisotropy", 1},
    {"SRGBTexture", 0},
};
static_assert(sizeof(samplerInfos) / sizeof(samplerInfos[0]) == size_t(SamplerState::NumSamplerStates),
              "one entry per sampler state");

struct ValueName
{
    const char* name;
    uint32_t value;
};

const ValueName addressNames[] = {
    {"Wrap", AddressWrap}, {"Mirror", AddressMirror}, {"Clamp", AddressClamp},
    {"Border", AddressBorder}, {"MirrorOnce", AddressMirrorOnce},
};
const ValueName filterNames[] = {
    {"None", uint32_t(TextureFilter::None)},
    {"Point", uint32_t(TextureFilter::Point)},
    {"Linear", uint32_t(TextureFilter::Linear)},
    {"Anisotropic", uint32_t(TextureFilter::Anisotropic)},
};
const ValueName boolNames[] = {{"False", 0}, {"True", 1}};
}

const char* SamplerStateName(SamplerState s)
{
    // An out-of-range state gets an empty name instead of a read past the table.
    return s < SamplerState::NumSamplerStates ? samplerInfos[uint32_t(s)].name : "";
}

uint32_t SamplerStateDefault(SamplerState s)
{
    return s < SamplerState::NumSamplerStates ? samplerInfos[uint32_t(s)].defaultValue : 0;
}

bool SamplerStateFromName(const char* name, SamplerState* out)
{
    if (!name)
    {
        return false;
    }
    for (uint32_t i = 0; i < uint32_t(SamplerState::NumSamplerStates); ++i)
    {
        if (strcasecmp(samplerInfos[i].name, name) == 0)
        {
            *out = SamplerState(i);
            return true;
        }
    }
    return false;
}

bool ParseSamplerStateValue(SamplerState s, const char* text, uint32_t* out)
{
    if (!text || !*text || s >= SamplerState::NumSamplerStates)
    {
        return false;
    }
    const ValueName* names = nullptr;
    size_t count = 0;
    switch (s)
    {
    case SamplerState::AddressU:
    case SamplerState::AddressV:
    case SamplerState::AddressW:
        names = addressNames;
        count = sizeof(addressNames) / sizeof(addressNames[0]);
        break;
    case SamplerState::MagFilter:
    case SamplerState::MinFilter:
    case SamplerState::MipFilter:
        names = filterNames;
        count = sizeof(filterNames) / sizeof(filterNames[0]);
        break;
    case SamplerState::SRGBTexture:
        names = boolNames;
        count = 2;
        break;
    case SamplerState::MipMapLodBias:
    {
        char* end = nullptr;
        float f = strtof(text, &end);
        // The whole text must be a float: "0.5" passes, "0.5x" fails.
        if (end == text || *end != '\0')
        {
            return false;
        }
        *out = FloatBits(f);
        return true;
    }
    default:
        break;
    }
    // States without a name list (BorderColor, MaxMipLevel, MaxAnisotropy) have count 0 and go
    // straight to the number.
    for (size_t i = 0; i < count; ++i)
    {
        if (strcasecmp(names[i].name, text) == 0)
        {
            *out = names[i].value;
            return true;
        }
    }
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hexadecimal and leading-0 octal; "-1" and "0x100000000" fail the
    // range check. A name of the wrong kind, such as "Clamp" for MinFilter, fails because strtoll
    // stops at its first letter.
    long long v = strtoll(text, &end, 0);
    if (*end != '\0' || v < 0 || v > 0xFFFFFFFFLL)
    {
        return false;
    }
    *out = uint32_t(v);
    return true;
}
}
}

//------------------------------------------------------------------------------
//  EffectStates
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectstates.h"

#include <cmath>
#include <cstring>
#include <strings.h>

namespace platform
{
namespace gfx
{
namespace
{
// Each value table maps a name to the word stored for the state and ends with a {nullptr, 0} row;
// FindValue stops at the null name, so a table without that row would be read past its end.
typedef EffectStates::Value Value;
typedef EffectStates::Info Info;

const Value ZBufferValues[] = {{"False", 0}, {"True", 1}, {"UseW", 2}, {nullptr, 0}};
const Value FillValues[] = {{"Point", 1}, {"Wireframe", 2}, {"Solid", 3}, {nullptr, 0}};
const Value ShadeValues[] = {{"Flat", 1}, {"Gouraud", 2}, {"Phong", 3}, {nullptr, 0}};
const Value BlendValues[] = {
    {"Zero", 1}, {"One", 2}, {"SrcColor", 3}, {"InvSrcColor", 4}, {"SrcAlpha", 5}, {"InvSrcAlpha", 6},
    {"DestAlpha", 7}, {"InvDestAlpha", 8}, {"DestColor", 9}, {"InvDestColor", 10}, {"SrcAlphaSat", 11},
    {"BothSrcAlpha", 12}, {"BothInvSrcAlpha", 13}, {"BlendFactor", 14}, {"InvBlendFactor", 15}, {nullptr, 0}};
const Value BlendOpValues[] = {{"Add", 1}, {"Subtract", 2}, {"RevSubtract", 3}, {"Min", 4}, {"Max", 5}, {nullptr, 0}};
const Value CullValues[] = {{"None", 1}, {"CW", 2}, {"CCW", 3}, {nullptr, 0}};
const Value CompareValues[] = {
    {"Never", 1}, {"Less", 2}, {"Equal", 3}, {"LessEqual", 4}, {"Greater", 5}, {"NotEqual", 6},
    {"GreaterEqual", 7}, {"Always", 8}, {nullptr, 0}};
const Value StencilOpValues[] = {
    {"Keep", 1}, {"Zero", 2}, {"Replace", 3}, {"IncrSat", 4}, {"DecrSat", 5}, {"Invert", 6}, {"Incr", 7},
    {"Decr", 8}, {nullptr, 0}};
// "None" here and in FilterValues is a real entry with word 0, so the terminating row is told
// apart by its null name, never by its value.
const Value FogModeValues[] = {{"None", 0}, {"Exp", 1}, {"Exp2", 2}, {"Linear", 3}, {nullptr, 0}};
// The words are distinct single bits so that several names can be combined, for example Red and
// Alpha give 1 | 8 = 9.
const Value ColorWriteValues[] = {{"Red", 1}, {"Green", 2}, {"Blue", 4}, {"Alpha", 8}, {nullptr, 0}};
const Value AddressValues[] = {{"Wrap", 1}, {"Mirror", 2}, {"Clamp", 3}, {"Border", 4}, {"MirrorOnce", 5}, {nullptr, 0}};
const Value FilterValues[] = {{"None", 0}, {"Point", 1}, {"Linear", 2}, {"Anisotropic", 3}, {nullptr, 0}};

// Each row gives the name, the device state number, how the word is read, and the value table,
// which is null for Bool, Dword and Float. Lookups scan the rows in order, so names must stay
// unique ignoring case, since only the first match is ever found.
const Info RenderStates[] = {
    {"ZEnable", 7, EffectStates::Enum, ZBufferValues},
    {"FillMode", 8, EffectStates::Enum, FillValues},
    {"ShadeMode", 9, EffectStates::Enum, ShadeValues},
    {"ZWriteEnable", 14, EffectStates::Bool, nullptr},
    {"AlphaTestEnable", 15, EffectStates::Bool, nullptr},
    {"LastPixel", 16, EffectStates::Bool, nullptr},
    {"SrcBlend", 19, EffectStates::Enum, BlendValues},
    {"DestBlend", 20, EffectStates::Enum, BlendValues},
    {"CullMode", 22, EffectStates::Enum, CullValues},
    {"ZFunc", 23, EffectStates::Enum, CompareValues},
    {"AlphaRef", 24, EffectStates::Dword, nullptr},
    {"AlphaFunc", 25, EffectStates::Enum, CompareValues},
    {"DitherEnable", 26, EffectStates::Bool, nullptr},
    {"AlphaBlendEnable", 27, EffectStates::Bool, nullptr},
    {"FogEnable", 28, EffectStates::Bool, nullptr},
    {"SpecularEnable", 29, EffectStates::Bool, nullptr},
    {"FogColor", 34, EffectStates::Dword, nullptr},
    {"FogTableMode", 35, EffectStates::Enum, FogModeValues},
    {"FogStart", 36, EffectStates::Float, nullptr},
    {"FogEnd", 37, EffectStates::Float, nullptr},
    {"FogDensity", 38, EffectStates::Float, nullptr},
    {"RangeFogEnable", 48, EffectStates::Bool, nullptr},
    {"StencilEnable", 52, EffectStates::Bool, nullptr},
    {"StencilFail", 53, EffectStates::Enum, StencilOpValues},
    {"StencilZFail", 54, EffectStates::Enum, StencilOpValues},
    {"StencilPass", 55, EffectStates::Enum, StencilOpValues},
    {"StencilFunc", 56, EffectStates::Enum, CompareValues},
    {"StencilRef", 57, EffectStates::Dword, nullptr},
    {"StencilMask", 58, EffectStates::Dword, nullptr},
    {"StencilWriteMask", 59, EffectStates::Dword, nullptr},
    {"TextureFactor", 60, EffectStates::Dword, nullptr},
    {"Clipping", 136, EffectStates::Bool, nullptr},
    {"Lighting", 137, EffectStates::Bool, nullptr},
    {"Ambient", 139, EffectStates::Dword, nullptr},
    {"FogVertexMode", 140, EffectStates::Enum, FogModeValues},
    {"ColorVertex", 141, EffectStates::Bool, nullptr},
    {"LocalViewer", 142, EffectStates::Bool, nullptr},
    {"NormalizeNormals", 143, EffectStates::Bool, nullptr},
    {"ClipPlaneEnable", 152, EffectStates::Dword, nullptr},
    {"PointSize", 154, EffectStates::Float, nullptr},
    {"PointSize_Min", 155, EffectStates::Float, nullptr},
    {"PointSpriteEnable", 156, EffectStates::Bool, nullptr},
    {"PointScaleEnable", 157, EffectStates::Bool, nullptr},
    {"MultiSampleAntialias", 161, EffectStates::Bool, nullptr},
    {"MultiSampleMask", 162, EffectStates::Dword, nullptr},
    {"PointSize_Max", 166, EffectStates::Float, nullptr},
    {"ColorWriteEnable", 168, EffectStates::Flags, ColorWriteValues},
    {"BlendOp", 171, EffectStates::Enum, BlendOpValues},
    {"ScissorTestEnable", 174, EffectStates::Bool, nullptr},
    {"SlopeScaleDepthBias", 175, EffectStates::Float, nullptr},
    {"AntialiasedLineEnable", 176, EffectStates::Bool, nullptr},
    {"TwoSidedStencilMode", 185, EffectStates::Bool, nullptr},
    {"CCW_StencilFail", 186, EffectStates::Enum, StencilOpValues},
    {"CCW_StencilZFail", 187, EffectStates::Enum, StencilOpValues},
    {"CCW_StencilPass", 188, EffectStates::Enum, StencilOpValues},
    {"CCW_StencilFunc", 189, EffectStates::Enum, CompareValues},
    {"ColorWriteEnable1", 190, EffectStates::Flags, ColorWriteValues},
    {"ColorWriteEnable2", 191, EffectStates::Flags, ColorWriteValues},
    {"ColorWriteEnable3", 192, EffectStates::Flags, ColorWriteValues},
    {"BlendFactor", 193, EffectStates::Dword, nullptr},
    {"SRGBWriteEnable", 194, EffectStates::Bool, nullptr},
    {"DepthBias", 195, EffectStates::Float, nullptr},
    {"SeparateAlphaBlendEnable", 206, EffectStates::Bool, nullptr},
    {"SrcBlendAlpha", 207, EffectStates::Enum, BlendValues},
    {"DestBlendAlpha", 208, EffectStates::Enum, BlendValues},
    {"BlendOpAlpha", 209, EffectStates::Enum, BlendOpValues},
};

// Sampler numbers are a separate range from render state numbers: 7 is MipFilter here but ZEnable
// above. A number is only meaningful together with the table it came from.
const Info SamplerStates[] = {
    {"AddressU", 1, EffectStates::Enum, AddressValues},
    {"AddressV", 2, EffectStates::Enum, AddressValues},
    {"AddressW", 3, EffectStates::Enum, AddressValues},
    {"BorderColor", 4, EffectStates::Dword, nullptr},
    {"MagFilter", 5, EffectStates::Enum, FilterValues},
    {"MinFilter", 6, EffectStates::Enum, FilterValues},
    {"MipFilter", 7, EffectStates::Enum, FilterValues},
    {"MipMapLodBias", 8, EffectStates::Float, nullptr},
    {"MaxMipLevel", 9, EffectStates::Dword, nullptr},
    {"MaxAnisotropy", 10, EffectStates::Dword, nullptr},
    {"SRGBTexture", 11, EffectStates::Bool, nullptr},
};

// Takes the array by reference so the range-for covers exactly its N rows. The name is compared
// with strcasecmp, so "zenable" finds "ZEnable". The result points into a static table and stays
// valid for the whole program; no match, including an empty name, gives nullptr.
template <size_t N>
const Info* FindIn(const Info (&table)[N], const std::string& name)
{
    for (const Info& info : table)
    {
        if (strcasecmp(info.name, name.c_str()) == 0)
        {
            return &info;
        }
    }
    return nullptr;
}
}

const EffectStates::Info* EffectStates::FindRenderState(const std::string& name)
{
    return FindIn(RenderStates, name);
}

const EffectStates::Info* EffectStates::FindSamplerState(const std::string& name)
{
    return FindIn(SamplerStates, name);
}

// Scans only the render states, so a sampler number is never found here. For example, 7 gives
// ZEnable and 0 gives null.
const EffectStates::Info* EffectStates::RenderStateById(uint32_t id)
{
    for (const Info& info : RenderStates)
    {
        if (info.id == id)
        {
            return &info;
        }
    }
    return nullptr;
}

// Bool states ignore their null value table and accept only "true" or "false" in any case. Other
// kinds walk the table to its null name. A state whose table is null (Dword, Float) matches
// nothing, because the loop condition fails at once. On false, value is left as it was.
bool EffectStates::FindValue(const Info& state, const std::string& name, uint32_t& value)
{
    if (state.kind == Bool)
    {
        if (strcasecmp(name.c_str(), "true") == 0 || strcasecmp(name.c_str(), "false") == 0)
        {
            value = strcasecmp(name.c_str(), "true") == 0 ? 1 : 0;
            return true;
        }
        return false;
    }
    for (const Value* v = state.values; v && v->name; ++v)
    {
        if (strcasecmp(v->name, name.c_str()) == 0)
        {
            value = v->value;
            return true;
        }
    }
    return false;
}

// Float states return the float's bit pattern, so 1.0 gives 0x3f800000. Bool states give 0 or 1.
// Every other kind takes the number as a 32-bit word.
uint32_t EffectStates::FromNumber(const Info& state, double value)
{
    if (state.kind == Float)
    {
        float f = float(value);
        uint32_t bits = 0;
        memcpy(&bits, &f, sizeof(bits));
        return bits;
    }
    if (state.kind == Bool)
    {
        // NaN compares unequal to 0.0, so a NaN sets a Bool state to 1.
        return value != 0.0 ? 1 : 0;
    }
    // a word from a number: out of range and NaN clamp instead of overflowing
    if (!(value >= -2147483648.0))
    {
        // The negated test is true both for NaN and for anything below -2^31. value != value then
        // singles out NaN, which gives 0, while large negatives give 0x80000000.
        return value != value ? 0 : 0x80000000u;
    }
    // Values at or above 2^32 - 1 give all bits set.
    if (value >= 4294967295.0)
    {
        return 0xffffffffu;
    }
    // Truncates toward zero through int64_t, so negatives wrap to their two's complement word:
    // -1.5 becomes -1, which is 0xffffffff, and 3.9 becomes 3.
    return uint32_t(int64_t(std::trunc(value)));
}
}
}

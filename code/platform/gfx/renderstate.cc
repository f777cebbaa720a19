/*
 * Describes every render state by name, kind and default in one table indexed by RenderState, and
 * parses a state's value from text. RenderStateFromName finds a state by case-insensitive name.
 * ParseRenderStateValue then reads the value by the state's kind: Float states as a float's bit
 * pattern, ColorMask states as names joined by '|' or as a number, and the other kinds through
 * valueNames, falling back to a number. Out-of-range states get "", StateKind::Int and 0 from the
 * three table lookups.
 */
#include "platform/gfx/renderstate.h"

#include "platform/gfx/types.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace platform
{
namespace gfx
{
namespace
{
// One row of stateInfos. defaultValue holds the raw 32-bit value, which for Float states is the
// bit pattern of the float.
struct StateInfo
{
    const char* name;
    StateKind kind;
    uint32_t defaultValue;
};

// Float defaults are written as bit patterns so the table stays all uint32_t and matches what
// FloatBits gives ParseRenderStateValue.
const uint32_t One = 0x3F800000;    // 1.0f
const uint32_t P64 = 0x42800000;    // 64.0f

// indexed by RenderState
const StateInfo stateInfos[] = {
    {"ZEnable", StateKind::ZBuffer, ZBufferTrue},
    {"FillMode", StateKind::Fill, FillSolid},
    {"ShadeMode", StateKind::Shade, ShadeGouraud},
    {"ZWriteEnable", StateKind::Bool, 1},
    {"AlphaTestEnable", StateKind::Bool, 0},
    {"LastPixel", StateKind::Bool, 1},
    {"SrcBlend", StateKind::Blend, BlendOne},
    {"DestBlend", StateKind::Blend, BlendZero},
    {"CullMode", StateKind::Cull, CullCCW},
    {"ZFunc", StateKind::Cmp, CmpLessEqual},
    {"AlphaRef", StateKind::Int, 0},
    {"AlphaFunc", StateKind::Cmp, CmpAlways},
    {"DitherEnable", StateKind::Bool, 0},
    {"AlphaBlendEnable", StateKind::Bool, 0},
    {"FogEnable", StateKind::Bool, 0},
    {"SpecularEnable", StateKind::Bool, 0},
    {"FogColor", StateKind::Color, 0},
    {"FogTableMode", StateKind::Fog, FogNone},
    {"FogStart", StateKind::Float, 0},
    {"FogEnd", StateKind::Float, One},
    {"FogDensity", StateKind::Float, One},
    {"RangeFogEnable", StateKind::Bool, 0},
    {"StencilEnable", StateKind::Bool, 0},
    {"StencilFail", StateKind::StencilOp, StencilOpKeep},
    {"StencilZFail", StateKind::StencilOp, StencilOpKeep},
    {"StencilPass", StateKind::StencilOp, StencilOpKeep},
    {"StencilFunc", StateKind::Cmp, CmpAlways},
    {"StencilRef", StateKind::Int, 0},
    {"StencilMask", StateKind::Int, 0xFFFFFFFF},
    {"StencilWriteMask", StateKind::Int, 0xFFFFFFFF},
    {"TextureFactor", StateKind::Color, 0xFFFFFFFF},
    {"Wrap0", StateKind::Int, 0},
    {"Clipping", StateKind::Bool, 1},
    {"Lighting", StateKind::Bool, 1},
    {"Ambient", StateKind::Color, 0},
    {"FogVertexMode", StateKind::Fog, FogNone},
    {"ColorVertex", StateKind::Bool, 1},
    {"LocalViewer", StateKind::Bool, 1},
    {"NormalizeNormals", StateKind::Bool, 0},
    {"DiffuseMaterialSource", StateKind::Int, 1},
    {"SpecularMaterialSource", StateKind::Int, 2},
    {"AmbientMaterialSource", StateKind::Int, 0},
    {"EmissiveMaterialSource", StateKind::Int, 0},
    {"VertexBlend", StateKind::Int, 0},
    {"ClipPlaneEnable", StateKind::Int, 0},
    {"PointSize", StateKind::Float, One},
    {"PointSize_Min", StateKind::Float, One},
    {"PointSpriteEnable", StateKind::Bool, 0},
    {"PointScaleEnable", StateKind::Bool, 0},
    {"PointScale_A", StateKind::Float, One},
    {"PointScale_B", StateKind::Float, 0},
    {"PointScale_C", StateKind::Float, 0},
    {"MultiSampleAntialias", StateKind::Bool, 1},
    {"MultiSampleMask", StateKind::Int, 0xFFFFFFFF},
    {"PointSize_Max", StateKind::Float, P64},
    {"IndexedVertexBlendEnable", StateKind::Bool, 0},
    {"ColorWriteEnable", StateKind::ColorMask, ColorWriteAll},
    {"TweenFactor", StateKind::Float, 0},
    {"BlendOp", StateKind::BlendOp, BlendOpAdd},
    {"ScissorTestEnable", StateKind::Bool, 0},
    {"SlopeScaleDepthBias", StateKind::Float, 0},
    {"AntialiasedLineEnable", StateKind::Bool, 0},
    {"TwoSidedStencilMode", StateKind::Bool, 0},
    {"CCW_StencilFail", StateKind::StencilOp, StencilOpKeep},
    {"CCW_StencilZFail", StateKind::StencilOp, StencilOpKeep},
    {"CCW_StencilPass", StateKind::StencilOp, StencilOpKeep},
    {"CCW_StencilFunc", StateKind::Cmp, CmpAlways},
    {"ColorWriteEnable1", StateKind::ColorMask, ColorWriteAll},
    {"ColorWriteEnable2", StateKind::ColorMask, ColorWriteAll},
    {"ColorWriteEnable3", StateKind::ColorMask, ColorWriteAll},
    {"BlendFactor", StateKind::Color, 0xFFFFFFFF},
    {"SRGBWriteEnable", StateKind::Bool, 0},
    {"DepthBias", StateKind::Float, 0},
    {"SeparateAlphaBlendEnable", StateKind::Bool, 0},
    {"SrcBlendAlpha", StateKind::Blend, BlendOne},
    {"DestBlendAlpha", StateKind::Blend, BlendZero},
    {"BlendOpAlpha", StateKind::BlendOp, BlendOpAdd},
};
// This catches a missing or extra entry but not two entries in the wrong order; the row order must
// follow the RenderState enum by hand.
static_assert(sizeof(stateInfos) / sizeof(stateInfos[0]) == size_t(RenderState::NumRenderStates),
              "one entry per render state");

// Value names are scoped by kind. "None" means CullNone for a Cull state and FogNone for a Fog
// state, and "False" differs between Bool and ZBuffer.
struct ValueName
{
    StateKind kind;
    const char* name;
    uint32_t value;
};

// Int, Float and Color states have no named values here and are read as numbers. ColorMask lists
// single bits only, which the parser combines.
const ValueName valueNames[] = {
    {StateKind::Bool, "False", 0},
    {StateKind::Bool, "True", 1},
    {StateKind::ZBuffer, "False", ZBufferFalse},
    {StateKind::ZBuffer, "True", ZBufferTrue},
    {StateKind::ZBuffer, "UseW", ZBufferUseW},
    {StateKind::Fill, "Point", FillPoint},
    {StateKind::Fill, "Wireframe", FillWireframe},
    {StateKind::Fill, "Solid", FillSolid},
    {StateKind::Shade, "Flat", ShadeFlat},
    {StateKind::Shade, "Gouraud", ShadeGouraud},
    {StateKind::Shade, "Phong", ShadePhong},
    {StateKind::Cull, "None", CullNone},
    {StateKind::Cull, "CW", CullCW},
    {StateKind::Cull, "CCW", CullCCW},
    {StateKind::Cmp, "Never", CmpNever},
    {StateKind::Cmp, "Less", CmpLess},
    {StateKind::Cmp, "Equal", CmpEqual},
    {StateKind::Cmp, "LessEqual", CmpLessEqual},
    {StateKind::Cmp, "Greater", CmpGreater},
    {StateKind::Cmp, "NotEqual", CmpNotEqual},
    {StateKind::Cmp, "GreaterEqual", CmpGreaterEqual},
    {StateKind::Cmp, "Always", CmpAlways},
    {StateKind::Blend, "Zero", BlendZero},
    {StateKind::Blend, "One", BlendOne},
    {StateKind::Blend, "SrcColor", BlendSrcColor},
    {StateKind::Blend, "InvSrcColor", BlendInvSrcColor},
    {StateKind::Blend, "SrcAlpha", BlendSrcAlpha},
    {StateKind::Blend, "InvSrcAlpha", BlendInvSrcAlpha},
    {StateKind::Blend, "DestAlpha", BlendDestAlpha},
    {StateKind::Blend, "InvDestAlpha", BlendInvDestAlpha},
    {StateKind::Blend, "DestColor", BlendDestColor},
    {StateKind::Blend, "InvDestColor", BlendInvDestColor},
    {StateKind::Blend, "SrcAlphaSat", BlendSrcAlphaSat},
    {StateKind::Blend, "BothSrcAlpha", BlendBothSrcAlpha},
    {StateKind::Blend, "BothInvSrcAlpha", BlendBothInvSrcAlpha},
    {StateKind::Blend, "BlendFactor", BlendBlendFactor},
    {StateKind::Blend, "InvBlendFactor", BlendInvBlendFactor},
    {StateKind::BlendOp, "Add", BlendOpAdd},
    {StateKind::BlendOp, "Subtract", BlendOpSubtract},
    {StateKind::BlendOp, "RevSubtract", BlendOpRevSubtract},
    {StateKind::BlendOp, "Min", BlendOpMin},
    {StateKind::BlendOp, "Max", BlendOpMax},
    {StateKind::StencilOp, "Keep", StencilOpKeep},
    {StateKind::StencilOp, "Zero", StencilOpZero},
    {StateKind::StencilOp, "Replace", StencilOpReplace},
    {StateKind::StencilOp, "IncrSat", StencilOpIncrSat},
    {StateKind::StencilOp, "DecrSat", StencilOpDecrSat},
    {StateKind::StencilOp, "Invert", StencilOpInvert},
    {StateKind::StencilOp, "Incr", StencilOpIncr},
    {StateKind::StencilOp, "Decr", StencilOpDecr},
    {StateKind::Fog, "None", FogNone},
    {StateKind::Fog, "Exp", FogExp},
    {StateKind::Fog, "Exp2", FogExp2},
    {StateKind::Fog, "Linear", FogLinear},
    {StateKind::ColorMask, "Red", ColorWriteRed},
    {StateKind::ColorMask, "Green", ColorWriteGreen},
    {StateKind::ColorMask, "Blue", ColorWriteBlue},
    {StateKind::ColorMask, "Alpha", ColorWriteAlpha},
};

// Reads the whole string as a C integer literal through strtoll with base 0: "0x10" is 16, "010"
// is 8 and "16" is 16.
bool ParseNumber(const char* text, uint32_t* out)
{
    if (!text || !*text)
    {
        return false;
    }
    char* end = nullptr;
    long long v = strtoll(text, &end, 0);
    // Any trailing character, including a trailing space, fails. Values from -2147483648 to
    // 0xFFFFFFFF pass, and negatives wrap to two's complement, so "-1" gives 0xFFFFFFFF. Text too
    // large for strtoll saturates and so fails the range check too.
    if (*end != '\0' || v < -2147483648LL || v > 0xFFFFFFFFLL)
    {
        return false;
    }
    *out = uint32_t(v);
    return true;
}
}

const char* RenderStateName(RenderState s)
{
    return s < RenderState::NumRenderStates ? stateInfos[uint32_t(s)].name : "";
}

StateKind RenderStateKind(RenderState s)
{
    return s < RenderState::NumRenderStates ? stateInfos[uint32_t(s)].kind : StateKind::Int;
}

uint32_t RenderStateDefault(RenderState s)
{
    return s < RenderState::NumRenderStates ? stateInfos[uint32_t(s)].defaultValue : 0;
}

bool RenderStateFromName(const char* name, RenderState* out)
{
    if (!name)
    {
        return false;
    }
    for (uint32_t i = 0; i < uint32_t(RenderState::NumRenderStates); ++i)
    {
        // This is a case-insensitive whole-name match: "zenable" finds ZEnable, but "PointSizeMin"
        // finds nothing without its underscore.
        if (strcasecmp(stateInfos[i].name, name) == 0)
        {
            *out = RenderState(i);
            return true;
        }
    }
    return false;
}

bool ParseRenderStateValue(RenderState s, const char* text, uint32_t* out)
{
    if (!text || s >= RenderState::NumRenderStates)
    {
        return false;
    }
    StateKind kind = RenderStateKind(s);
    if (kind == StateKind::Float)
    {
        char* end = nullptr;
        float f = strtof(text, &end);
        // A trailing 'f' or 'F' is allowed, as in a C float literal, so "0.5f" parses. Any other
        // trailing character, or no number at all, fails.
        if (end == text || (*end != '\0' && !((*end == 'f' || *end == 'F') && end[1] == '\0')))
        {
            return false;
        }
        *out = FloatBits(f);
        return true;
    }
    if (kind == StateKind::ColorMask)
    {
        // "Red | Green | Alpha" or a number
        if (ParseNumber(text, out))
        {
            return true;
        }
        uint32_t mask = 0;
        const char* p = text;
        while (*p)
        {
            // Spaces and '|' both separate, so "Red|Blue", "Red | Blue" and "Red Blue" all give
            // ColorWriteRed | ColorWriteBlue.
            while (*p == ' ' || *p == '|')
            {
                ++p;
            }
            const char* start = p;
            while (*p && *p != ' ' && *p != '|')
            {
                ++p;
            }
            if (p == start)
            {
                // Only reached after trailing separators, where the token is empty at the end of
                // the text.
                break;
            }
            bool found = false;
            for (const ValueName& v : valueNames)
            {
                if (v.kind == kind && strlen(v.name) == size_t(p - start) &&
                    strncasecmp(v.name, start, size_t(p - start)) == 0)
                {
                    mask |= v.value;
                    found = true;
                }
            }
            if (!found)
            {
                // A single unknown token, such as "All", or a name joined by a tab, fails the
                // whole value.
                return false;
            }
        }
        *out = mask;
        return true;
    }
    // Names come first, so a Bool state takes "True", "true" or "1" alike. An Int or Color state
    // has no names and goes straight to ParseNumber, as with "0xFF808080".
    for (const ValueName& v : valueNames)
    {
        if (v.kind == kind && strcasecmp(v.name, text) == 0)
        {
            *out = v.value;
            return true;
        }
    }
    return ParseNumber(text, out);
}
}
}

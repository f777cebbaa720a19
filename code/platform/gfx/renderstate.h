#ifndef PLATFORM_GFX_RENDERSTATE_H
#define PLATFORM_GFX_RENDERSTATE_H
//------------------------------------------------------------------------------
//  Render states with their Direct3D meanings.
//
//  A state is set as a 32-bit value; float states carry the float's bits
//  (FloatBits). The numeric values of the value enumerations below are the
//  Direct3D ones, because the engine's data carry them: a shape's "CullMode"
//  parameter of 1 means no culling.
//
//  Each state has a name (its Direct3D name without prefix, "CullMode",
//  "CCW_StencilFunc") and a kind that says how values are spelt in effect
//  files; RenderStateFromName and ParseRenderStateValue read both
//  case-insensitively.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace gfx
{
enum class RenderState : uint32_t
{
    ZEnable = 0,
    FillMode,
    ShadeMode,
    ZWriteEnable,
    AlphaTestEnable,
    LastPixel,
    SrcBlend,
    DestBlend,
    CullMode,
    ZFunc,
    AlphaRef,
    AlphaFunc,
    DitherEnable,
    AlphaBlendEnable,
    FogEnable,
    SpecularEnable,
    FogColor,
    FogTableMode,
    FogStart,
    FogEnd,
    FogDensity,
    RangeFogEnable,
    StencilEnable,
    StencilFail,
    StencilZFail,
    StencilPass,
    StencilFunc,
    StencilRef,
    StencilMask,
    StencilWriteMask,
    TextureFactor,
    Wrap0,
    Clipping,
    Lighting,
    Ambient,
    FogVertexMode,
    ColorVertex,
    LocalViewer,
    NormalizeNormals,
    DiffuseMaterialSource,
    SpecularMaterialSource,
    AmbientMaterialSource,
    EmissiveMaterialSource,
    VertexBlend,
    ClipPlaneEnable,
    PointSize,
    PointSizeMin,
    PointSpriteEnable,
    PointScaleEnable,
    PointScaleA,
    PointScaleB,
    PointScaleC,
    MultiSampleAntialias,
    MultiSampleMask,
    PointSizeMax,
    IndexedVertexBlendEnable,
    ColorWriteEnable,
    TweenFactor,
    BlendOp,
    ScissorTestEnable,
    SlopeScaleDepthBias,
    AntialiasedLineEnable,
    TwoSidedStencilMode,
    CCW_StencilFail,
    CCW_StencilZFail,
    CCW_StencilPass,
    CCW_StencilFunc,
    ColorWriteEnable1,
    ColorWriteEnable2,
    ColorWriteEnable3,
    BlendFactor,
    SRGBWriteEnable,
    DepthBias,
    SeparateAlphaBlendEnable,
    SrcBlendAlpha,
    DestBlendAlpha,
    BlendOpAlpha,
    NumRenderStates
};

// Value enumerations, Direct3D numbering.
enum ZBufferType : uint32_t { ZBufferFalse = 0, ZBufferTrue = 1, ZBufferUseW = 2 };
enum FillMode : uint32_t { FillPoint = 1, FillWireframe = 2, FillSolid = 3 };
enum ShadeMode : uint32_t { ShadeFlat = 1, ShadeGouraud = 2, ShadePhong = 3 };
enum Cull : uint32_t { CullNone = 1, CullCW = 2, CullCCW = 3 };
enum Cmp : uint32_t
{
    CmpNever = 1,
    CmpLess = 2,
    CmpEqual = 3,
    CmpLessEqual = 4,
    CmpGreater = 5,
    CmpNotEqual = 6,
    CmpGreaterEqual = 7,
    CmpAlways = 8,
};
enum Blend : uint32_t
{
    BlendZero = 1,
    BlendOne = 2,
    BlendSrcColor = 3,
    BlendInvSrcColor = 4,
    BlendSrcAlpha = 5,
    BlendInvSrcAlpha = 6,
    BlendDestAlpha = 7,
    BlendInvDestAlpha = 8,
    BlendDestColor = 9,
    BlendInvDestColor = 10,
    BlendSrcAlphaSat = 11,
    BlendBothSrcAlpha = 12,
    BlendBothInvSrcAlpha = 13,
    BlendBlendFactor = 14,
    BlendInvBlendFactor = 15,
};
enum BlendOp : uint32_t
{
    BlendOpAdd = 1,
    BlendOpSubtract = 2,
    BlendOpRevSubtract = 3,
    BlendOpMin = 4,
    BlendOpMax = 5,
};
/// Incr and Decr wrap around; IncrSat and DecrSat clamp.
enum StencilOp : uint32_t
{
    StencilOpKeep = 1,
    StencilOpZero = 2,
    StencilOpReplace = 3,
    StencilOpIncrSat = 4,
    StencilOpDecrSat = 5,
    StencilOpInvert = 6,
    StencilOpIncr = 7,
    StencilOpDecr = 8,
};
enum FogMode : uint32_t { FogNone = 0, FogExp = 1, FogExp2 = 2, FogLinear = 3 };
enum ColorWriteBits : uint32_t
{
    ColorWriteRed = 1,
    ColorWriteGreen = 2,
    ColorWriteBlue = 4,
    ColorWriteAlpha = 8,
    ColorWriteAll = 15,
};

/// How a state's value is spelt.
enum class StateKind
{
    Bool,
    Int,       ///< number, also hexadecimal
    Float,     ///< float bits
    Color,     ///< packed ARGB
    ZBuffer,
    Fill,
    Shade,
    Cull,
    Cmp,
    Blend,
    BlendOp,
    StencilOp,
    Fog,
    ColorMask,
};

const char* RenderStateName(RenderState s);
StateKind RenderStateKind(RenderState s);
/// The value a fresh device starts with.
uint32_t RenderStateDefault(RenderState s);
/// False when no state has the name.
bool RenderStateFromName(const char* name, RenderState* out);
/// Reads a value spelt as an enumerator name of the state's kind ("CCW",
/// "LessEqual", "InvSrcAlpha", "Keep", "True"), a number, or for float
/// states a decimal; false when it means nothing for that state.
bool ParseRenderStateValue(RenderState s, const char* text, uint32_t* out);
}
}
#endif

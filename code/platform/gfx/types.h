#ifndef PLATFORM_GFX_TYPES_H
#define PLATFORM_GFX_TYPES_H
//------------------------------------------------------------------------------
//  Small value types and flags shared by the device calls.
//
//  Numeric values of enumerations that the engine's data carry (primitive
//  types, pools) keep the Direct3D meanings; flags are our own bits.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace gfx
{
enum class PrimitiveType : uint32_t
{
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

/// Vertices a draw of `primitiveCount` primitives reads.
uint32_t VertexCountOf(PrimitiveType type, uint32_t primitiveCount);

enum class Pool : uint32_t
{
    Default = 0,     ///< device memory: lost with the device
    Managed = 1,     ///< survives device loss
    SystemMem = 2,   ///< CPU memory only (readback targets)
    Scratch = 3,
};

/// Resource usage bits.
enum Usage : uint32_t
{
    UsageNone = 0,
    UsageRenderTarget = 1u << 0,
    UsageDepthStencil = 1u << 1,
    UsageDynamic = 1u << 2,
    UsageWriteOnly = 1u << 3,
    UsageSoftwareProcessing = 1u << 4,
    UsagePoints = 1u << 5,
    UsageRTPatches = 1u << 6,
    UsageAutoGenMipmap = 1u << 7,
};

/// Lock bits.
enum LockFlags : uint32_t
{
    LockNone = 0,
    LockReadOnly = 1u << 0,
    LockDiscard = 1u << 1,
    LockNoOverwrite = 1u << 2,
    LockNoDirtyUpdate = 1u << 3,
};

/// Clear bits.
enum ClearFlags : uint32_t
{
    ClearTarget = 1u << 0,
    ClearZBuffer = 1u << 1,
    ClearStencil = 1u << 2,
};

/// Behaviour bits of device creation.
enum BehaviourFlags : uint32_t
{
    CreateSoftwareVertexProcessing = 1u << 0,
    CreateMixedVertexProcessing = 1u << 1,
    CreateHardwareVertexProcessing = 1u << 2,
    CreateFpuPreserve = 1u << 3,
    CreateMultithreaded = 1u << 4,
};

enum class ResourceType : uint32_t
{
    Surface = 1,
    Volume,
    Texture,
    VolumeTexture,
    CubeTexture,
    VertexBuffer,
    IndexBuffer,
};

enum class CubeFace : uint32_t
{
    PositiveX = 0,
    NegativeX,
    PositiveY,
    NegativeY,
    PositiveZ,
    NegativeZ,
};

enum class TextureFilter : uint32_t
{
    None = 0,
    Point = 1,
    Linear = 2,
    Anisotropic = 3,
};

/// Pixel rectangle: left and top inclusive, right and bottom exclusive.
struct Rect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct Viewport
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

/// Float colour (red, green, blue, alpha).
struct ColorValue
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

/// 32-bit ARGB colour with alpha in the top byte.
using Color = uint32_t;

inline Color MakeColor(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((a & 0xff) << 24) | ((r & 0xff) << 16) | ((g & 0xff) << 8) | (b & 0xff);
}

inline ColorValue ToColorValue(Color c)
{
    ColorValue v;
    v.a = float((c >> 24) & 0xff) / 255.0f;
    v.r = float((c >> 16) & 0xff) / 255.0f;
    v.g = float((c >> 8) & 0xff) / 255.0f;
    v.b = float(c & 0xff) / 255.0f;
    return v;
}

struct GammaRamp
{
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
};

/// Where stream data advance: per vertex, per instance, or the geometry
/// stream drawn `divider` times.
enum class StreamFrequency : uint32_t
{
    PerVertex = 0,
    IndexedData,    ///< the geometry stream: divider = number of instances
    InstanceData,   ///< advances once every `divider` instances
};

/// Bits in float render-state values (depth bias, point size, fog ranges).
inline uint32_t FloatBits(float f)
{
    union
    {
        float f;
        uint32_t u;
    } v;
    v.f = f;
    return v.u;
}

inline float BitsToFloat(uint32_t u)
{
    union
    {
        float f;
        uint32_t u;
    } v;
    v.u = u;
    return v.f;
}
}
}
#endif

#ifndef PLATFORM_GFX_VERTEXDECLARATION_H
#define PLATFORM_GFX_VERTEXDECLARATION_H
//------------------------------------------------------------------------------
//  Vertex declarations: which stream and offset feed which vertex input.
//
//  Programs name their vertex inputs after the semantics: usage index 0 is
//  the bare name ("POSITION", "NORMAL", "COLOR", "TANGENT", "BINORMAL",
//  "BLENDWEIGHT", "BLENDINDICES"), higher indices append the number
//  ("POSITION1", "COLOR1"); texture coordinates always carry it
//  ("TEXCOORD0" .. "TEXCOORD7"). Every such name has a fixed input slot
//  (AttributeSlot), so one declaration fits every program. Per-instance
//  data come from streams whose frequency is InstanceData and are read
//  through their usual semantics (typically TEXCOORD4..7).
//------------------------------------------------------------------------------
#include "platform/gfx/resource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
enum class DeclType : uint32_t
{
    Float1 = 0,
    Float2,
    Float3,
    Float4,
    Color,      ///< packed ARGB, read as normalised (r, g, b, a)
    UByte4,
    Short2,
    Short4,
    UByte4N,
    Short2N,
    Short4N,
    Float16x2,
    Float16x4,
    Unused,
};

enum class DeclUsage : uint32_t
{
    Position = 0,
    BlendWeight,
    BlendIndices,
    Normal,
    PSize,
    TexCoord,
    Tangent,
    Binormal,
    TessFactor,
    PositionT,
    Color,
    Fog,
    Depth,
    Sample,
};

struct VertexElement
{
    uint16_t stream = 0;
    uint16_t offset = 0;
    DeclType type = DeclType::Float3;
    DeclUsage usage = DeclUsage::Position;
    uint32_t usageIndex = 0;
};

/// Bytes an element of the type takes.
uint32_t DeclTypeSize(DeclType t);
/// Components an element of the type has.
uint32_t DeclTypeComponents(DeclType t);

/// The program input name of a semantic ("POSITION", "TEXCOORD3",
/// "NORMAL1"); empty when the semantic has no input.
std::string SemanticName(DeclUsage usage, uint32_t usageIndex);
/// Input slot of a semantic, -1 when it has none. Slots below 16 hold the
/// common semantics; higher usage indices of POSITION, NORMAL, COLOR,
/// TANGENT and BINORMAL take the slots from 16 upwards, which need a device
/// with that many vertex inputs.
int AttributeSlot(DeclUsage usage, uint32_t usageIndex);
/// Every input name with a slot, for binding programs.
struct SemanticSlot
{
    const char* name;
    int slot;
};
const std::vector<SemanticSlot>& SemanticSlots();

class VertexDeclaration : public DeviceObject
{
public:
    explicit VertexDeclaration(Device* device, const std::vector<VertexElement>& elements);
    ~VertexDeclaration() override;

    const std::vector<VertexElement>& Elements() const { return this->elements; }
    /// Highest stream used plus one.
    uint32_t NumStreams() const;

private:
    std::vector<VertexElement> elements;
};
}
}
#endif

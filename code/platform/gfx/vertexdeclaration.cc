/*
 * Maps vertex element types to their byte sizes and component counts, and maps vertex semantics to
 * program input names and fixed input slots. The slot of a semantic is its position in slotTable.
 * AttributeSlot searches that table, and SemanticSlots builds the name and slot pairs from it once
 * through SemanticName, so names and slots agree.
 */
#include "platform/gfx/vertexdeclaration.h"

namespace platform
{
namespace gfx
{
uint32_t DeclTypeSize(DeclType t)
{
    switch (t)
    {
    case DeclType::Float1: return 4;
    case DeclType::Float2: return 8;
    case DeclType::Float3: return 12;
    case DeclType::Float4: return 16;
    case DeclType::Color: return 4;
    case DeclType::UByte4: return 4;
    case DeclType::Short2: return 4;
    case DeclType::Short4: return 8;
    case DeclType::UByte4N: return 4;
    case DeclType::Short2N: return 4;
    case DeclType::Short4N: return 8;
    case DeclType::Float16x2: return 4;
    case DeclType::Float16x4: return 8;
    // Unused elements take no bytes in the vertex.
    case DeclType::Unused: return 0;
    }
    return 0;
}

uint32_t DeclTypeComponents(DeclType t)
{
    switch (t)
    {
    case DeclType::Float1: return 1;
    case DeclType::Float2:
    case DeclType::Short2:
    case DeclType::Short2N:
    case DeclType::Float16x2: return 2;
    case DeclType::Float3: return 3;
    case DeclType::Unused: return 0;
    // Every four-component type lands here, including Color, UByte4, UByte4N, Short4, Short4N and
    // Float16x4.
    default: return 4;
    }
}

namespace
{
const char* BaseName(DeclUsage usage)
{
    switch (usage)
    {
    case DeclUsage::Position: return "POSITION";
    case DeclUsage::BlendWeight: return "BLENDWEIGHT";
    case DeclUsage::BlendIndices: return "BLENDINDICES";
    case DeclUsage::Normal: return "NORMAL";
    case DeclUsage::TexCoord: return "TEXCOORD";
    case DeclUsage::Tangent: return "TANGENT";
    case DeclUsage::Binormal: return "BINORMAL";
    case DeclUsage::Color: return "COLOR";
    // PSize, TessFactor, PositionT, Fog, Depth and Sample have no name, so SemanticName returns an
    // empty string for them.
    default: return nullptr;
    }
}

struct SlotEntry
{
    DeclUsage usage;
    uint32_t index;
};

// the slot of an entry is its position
const SlotEntry slotTable[] = {
    {DeclUsage::Position, 0},     {DeclUsage::BlendWeight, 0}, {DeclUsage::BlendIndices, 0},
    {DeclUsage::Normal, 0},       {DeclUsage::Color, 0},       {DeclUsage::Color, 1},
    {DeclUsage::TexCoord, 0},     {DeclUsage::TexCoord, 1},    {DeclUsage::TexCoord, 2},
    {DeclUsage::TexCoord, 3},     {DeclUsage::TexCoord, 4},    {DeclUsage::TexCoord, 5},
    {DeclUsage::TexCoord, 6},     {DeclUsage::TexCoord, 7},    {DeclUsage::Tangent, 0},
    {DeclUsage::Binormal, 0},     {DeclUsage::Position, 1},    {DeclUsage::Position, 2},
    {DeclUsage::Position, 3},     {DeclUsage::Position, 4},    {DeclUsage::Position, 5},
    {DeclUsage::Position, 6},     {DeclUsage::Position, 7},    {DeclUsage::Normal, 1},
    {DeclUsage::Normal, 2},       {DeclUsage::Normal, 3},      {DeclUsage::Normal, 4},
    {DeclUsage::Normal, 5},       {DeclUsage::Normal, 6},      {DeclUsage::Normal, 7},
    {DeclUsage::Tangent, 1},      {DeclUsage::Binormal, 1},
};
}

std::string SemanticName(DeclUsage usage, uint32_t usageIndex)
{
    const char* base = BaseName(usage);
    if (!base)
    {
        return std::string();
    }
    std::string name(base);
    // TexCoord 0 becomes TEXCOORD0, while Position 0 stays POSITION and Color 1 becomes COLOR1;
    // the index is not checked against slotTable.
    if (usage == DeclUsage::TexCoord || usageIndex > 0)
    {
        name += std::to_string(usageIndex);
    }
    return name;
}

int AttributeSlot(DeclUsage usage, uint32_t usageIndex)
{
    // A linear search over the 32 entries; TexCoord 3 is found at slot 9 and Normal 1 at slot 23.
    for (size_t i = 0; i < sizeof(slotTable) / sizeof(slotTable[0]); ++i)
    {
        if (slotTable[i].usage == usage && slotTable[i].index == usageIndex)
        {
            return int(i);
        }
    }
    return -1;
}

const std::vector<SemanticSlot>& SemanticSlots()
{
    static const std::vector<SemanticSlot> slots = [] {
        // Static, so the strings outlive the returned vector whose name pointers refer to them.
        static std::vector<std::string> names;
        std::vector<SemanticSlot> result;
        const size_t n = sizeof(slotTable) / sizeof(slotTable[0]);
        names.reserve(n);
        for (size_t i = 0; i < n; ++i)
        {
            names.push_back(SemanticName(slotTable[i].usage, slotTable[i].index));
        }
        // Pointers are taken only after every string is in place, so no later push_back can move a
        // string and leave a pointer dangling.
        for (size_t i = 0; i < n; ++i)
        {
            result.push_back({names[i].c_str(), int(i)});
        }
        return result;
    }();
    return slots;
}

VertexDeclaration::VertexDeclaration(Device* device, const std::vector<VertexElement>& elements)
    : DeviceObject(device), elements(elements)
{
}

VertexDeclaration::~VertexDeclaration() = default;

uint32_t VertexDeclaration::NumStreams() const
{
    uint32_t n = 0;
    // With streams 0 and 2 in use the result is 3; an empty declaration gives 0.
    for (const VertexElement& e : this->elements)
    {
        if (uint32_t(e.stream) + 1 > n)
        {
            n = e.stream + 1u;
        }
    }
    return n;
}
}
}

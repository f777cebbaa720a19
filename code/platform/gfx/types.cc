/*
 * Counts the vertices a draw reads, from its primitive type. Lists take a fixed count per
 * primitive, while strips and fans share vertices, so 4 triangle-strip primitives read 4 + 2 = 6.
 */
#include "platform/gfx/types.h"

namespace platform
{
namespace gfx
{
uint32_t VertexCountOf(PrimitiveType type, uint32_t primitiveCount)
{
    if (primitiveCount == 0)
    {
        return 0;
    }
    switch (type)
    {
    case PrimitiveType::PointList: return primitiveCount;
    case PrimitiveType::LineList: return primitiveCount * 2;
    case PrimitiveType::LineStrip: return primitiveCount + 1;
    case PrimitiveType::TriangleList: return primitiveCount * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return primitiveCount + 2;
    }
    return 0;
}
}
}

//------------------------------------------------------------------------------
//  nMesh2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nMesh2, "nresource")

namespace
{
/// floats per component, in bit order
const int ComponentWidths[nMesh2::NumVertexComponents] = {3, 3, 2, 2, 2, 2, 4, 3, 3, 4, 4, 4};
}

bool nMesh2::Group::operator==(const Group& rhs) const
{
    return this->firstVertex == rhs.firstVertex && this->numVertices == rhs.numVertices &&
           this->firstIndex == rhs.firstIndex && this->numIndices == rhs.numIndices &&
           this->firstEdge == rhs.firstEdge && this->numEdges == rhs.numEdges &&
           this->boundingBox.minCorner == rhs.boundingBox.minCorner &&
           this->boundingBox.maxCorner == rhs.boundingBox.maxCorner;
}

nMesh2::nMesh2() :
    vertexUsage(UsageStatic),
    indexUsage(UsageStatic),
    vertexComponentMask(0),
    vertexWidth(0),
    numVertices(0),
    numIndices(0),
    numEdges(0),
    numGroups(0),
    groups(nullptr)
{
}

nMesh2::~nMesh2()
{
    this->ClearGroups();
}

int nMesh2::GetComponentWidth(int component)
{
    for (int i = 0; i < NumVertexComponents; i++)
    {
        if (component == (1 << i))
        {
            return ComponentWidths[i];
        }
    }
    return 0;
}

int nMesh2::GetVertexWidthFromMask(int mask)
{
    int width = 0;
    for (int i = 0; i < NumVertexComponents; i++)
    {
        if (mask & (1 << i))
        {
            width += ComponentWidths[i];
        }
    }
    return width;
}

float* nMesh2::LockVertices()
{
    return nullptr;
}

void nMesh2::UnlockVertices()
{
}

ushort* nMesh2::LockIndices()
{
    return nullptr;
}

void nMesh2::UnlockIndices()
{
}

void nMesh2::SetVertexComponents(int mask)
{
    this->vertexComponentMask = mask & AllComponents;
    this->vertexWidth = GetVertexWidthFromMask(this->vertexComponentMask);
}

void nMesh2::SetNumGroups(int num)
{
    n_assert(num > 0);
    n_assert(nullptr == this->groups);
    this->numGroups = num;
    this->groups = new Group[num];
}

nMesh2::Group& nMesh2::GetGroup(int i) const
{
    n_assert((i >= 0) && (i < this->numGroups));
    return this->groups[i];
}

void nMesh2::ClearGroups()
{
    delete[] this->groups;
    this->groups = nullptr;
    this->numGroups = 0;
}

int nMesh2::GetVertexComponentOffset(VertexComponent component) const
{
    if ((Coord == component) || (Coord4 == component))
    {
        return 0;
    }
    // the position leads the vertex: 3 floats as Coord, else 4 as Coord4
    int offset = 0;
    if (this->vertexComponentMask & Coord)
    {
        offset = 3;
    }
    else if (this->vertexComponentMask & Coord4)
    {
        offset = 4;
    }
    for (int i = 1; i < NumVertexComponents - 1; i++)
    {
        const int bit = 1 << i;
        if (component == bit)
        {
            return offset;
        }
        if (this->vertexComponentMask & bit)
        {
            offset += ComponentWidths[i];
        }
    }
    n_fatal_error("Requested component('%i') was not found!\n", int(component));
}

void nMesh2::UpdateGroupBoundingBoxes(const float* vertices, const ushort* indices)
{
    n_assert(vertices && indices);
    for (int g = 0; g < this->numGroups; g++)
    {
        Group& group = this->groups[g];
        bbox3 box;
        box.minCorner.Set(1000000.0f, 1000000.0f, 1000000.0f);
        box.maxCorner.Set(-1000000.0f, -1000000.0f, -1000000.0f);
        const int end = group.GetFirstIndex() + group.GetNumIndices();
        for (int i = group.GetFirstIndex(); i < end; i++)
        {
            const float* v = vertices + indices[i] * this->vertexWidth;
            box.Extend(vector3(v[0], v[1], v[2]));
        }
        group.SetBoundingBox(box);
    }
}

//------------------------------------------------------------------------------
//  navigation/mapbuilder.cc
//------------------------------------------------------------------------------
#include "navigation/mapbuilder.h"
#include "navigation/map.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace Navigation
{
namespace
{
// Low 32 bits of both sorted keys: the edge or corner id, which is its index into indices.
const uint64_t IdMask = 0xffffffffu;

/// the point of vertex v
vector3 Position(const float* positions, int v)
{
    return vector3(positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]);
}

/// the edge's key bits, its id dropped
uint64_t EdgeKey(uint64_t sorted)
{
    // Keeps the two vertex indices at bits 48 and 32, so both uses of an edge compare equal
    // whatever their direction.
    return sorted >> 32;
}
}

//------------------------------------------------------------------------------
bool MapBuilder::Build(Map* map, const float* positions, int numVertices, const ushort* indices, int numIndices)
{
    n_assert2(map, "the nodes go into a map");
    map->ClearNodes();
    this->error.Clear();
    // Seven indices, for instance, are refused, as is an empty list.
    if ((numIndices <= 0) || (0 != numIndices % 3))
    {
        return this->Refuse(map, "%d indices are no whole triangles", numIndices);
    }
    for (int i = 0; i < numIndices; i++)
    {
        if (indices[i] >= numVertices)
        {
            return this->Refuse(map, "index %d names vertex %d of %d", i, int(indices[i]), numVertices);
        }
    }

    const size_t numCorners = size_t(numIndices);
    this->edgeNodes.assign(numCorners, -1);
    this->sortedEdges.resize(numCorners);
    this->sortedCorners.resize(numCorners);
    for (size_t id = 0; id < numCorners; id++)
    {
        const uint64_t a = indices[id];
        // The next corner of the same triangle: for id 5, 5 - 2 + 0 = 3, so edge 5 runs from
        // corner 5 back to corner 3.
        const uint64_t b = indices[id - id % 3 + (id + 1) % 3];
        // Edge 4 to 7 and edge 7 to 4 both get key 4 << 48 | 7 << 32; only their ids differ.
        this->sortedEdges[id] = (std::min(a, b) << 48) | (std::max(a, b) << 32) | id;
        this->sortedCorners[id] = (a << 32) | id;
    }
    // the ids in the low bits keep equal keys in triangle order
    std::sort(this->sortedEdges.begin(), this->sortedEdges.end());
    std::sort(this->sortedCorners.begin(), this->sortedCorners.end());

    // Edge nodes come first because vertex nodes read edgeNodes to decide which vertices are
    // surrounded.
    this->MakeEdgeNodes(map, positions, indices);
    if (!this->MakeVertexNodes(map, positions))
    {
        return false;
    }
    if (0 == map->GetNumNodes())
    {
        return this->Refuse(map, "no two triangles share an edge");
    }
    // Two triangles sharing one edge, for instance, give one edge node, no links and no surrounded
    // vertex, and are refused here.
    for (int i = 0; i < map->GetNumNodes(); i++)
    {
        if (map->GetNode(i).neighbors.Empty())
        {
            const vector3& p = map->GetNode(i).position;
            return this->Refuse(map, "node %d at (%g, %g, %g) has no neighbour", i, p.x, p.y, p.z);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void MapBuilder::MakeEdgeNodes(Map* map, const float* positions, const ushort* indices)
{
    const size_t count = this->sortedEdges.size();
    size_t i = 0;
    while (i < count)
    {
        // Keys are compared in pairs: three uses of one key pair the first two, and the third is
        // matched with a fourth or treated as a border edge.
        if ((i + 1 == count) || (EdgeKey(this->sortedEdges[i]) != EdgeKey(this->sortedEdges[i + 1])))
        {
            // a border edge
            i++;
            continue;
        }
        // The id bits keep the two uses in triangle order, so first is the edge of the earlier
        // triangle.
        const size_t first = size_t(this->sortedEdges[i] & IdMask);
        const size_t second = size_t(this->sortedEdges[i + 1] & IdMask);
        const int v0 = indices[first];
        const int v1 = indices[first - first % 3 + (first + 1) % 3];
        const int node = map->AddNode((Position(positions, v0) + Position(positions, v1)) * 0.5f);
        this->edgeNodes[first] = node;
        this->edgeNodes[second] = node;
        // Each triangle's other edges link only if they already have a node; an edge that gets its
        // node later links back, so every pair of inner edges in a triangle ends up linked.
        for (size_t edge : {first, second})
        {
            const size_t base = edge - edge % 3;
            for (size_t k = 1; k < 3; k++)
            {
                const int other = this->edgeNodes[base + (edge + k) % 3];
                if (-1 != other)
                {
                    map->Link(node, other);
                }
            }
        }
        i += 2;
    }
}

//------------------------------------------------------------------------------
bool MapBuilder::MakeVertexNodes(Map* map, const float* positions)
{
    const size_t count = this->sortedCorners.size();
    size_t groupStart = 0;
    while (groupStart < count)
    {
        const uint64_t vertex = this->sortedCorners[groupStart] >> 32;
        size_t groupEnd = groupStart;
        bool surrounded = true;
        while ((groupEnd < count) && ((this->sortedCorners[groupEnd] >> 32) == vertex))
        {
            const size_t corner = size_t(this->sortedCorners[groupEnd] & IdMask);
            // A corner's edge runs from it to the next corner; one border edge among them leaves
            // the vertex on the border.
            surrounded = surrounded && (-1 != this->edgeNodes[corner]);
            groupEnd++;
        }
        if (surrounded)
        {
            for (size_t c = groupStart; c < groupEnd; c++)
            {
                // the edge that ends at the corner is the start edge of
                // the next triangle round, unless the fan turns both ways
                const size_t corner = size_t(this->sortedCorners[c] & IdMask);
                // Edge (corner + 2) % 3 of the triangle ends at the corner; with every outgoing
                // edge inner, a border edge here means the fan's winding changes.
                if (-1 == this->edgeNodes[corner - corner % 3 + (corner + 2) % 3])
                {
                    return this->Refuse(map, "the triangles around vertex %d are wound both ways", int(vertex));
                }
            }
            const int node = map->AddNode(Position(positions, int(vertex)));
            for (size_t c = groupStart; c < groupEnd; c++)
            {
                map->Link(node, this->edgeNodes[size_t(this->sortedCorners[c] & IdMask)]);
            }
        }
        groupStart = groupEnd;
    }
    return true;
}

//------------------------------------------------------------------------------
bool MapBuilder::Refuse(Map* map, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    // vsnprintf truncates to 511 characters plus the terminator.
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    this->error = text;
    // Every refusal leaves the map without nodes.
    map->ClearNodes();
    return false;
}
}

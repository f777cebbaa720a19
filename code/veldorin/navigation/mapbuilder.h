#ifndef NAVIGATION_MAPBUILDER_H
#define NAVIGATION_MAPBUILDER_H
//------------------------------------------------------------------------------
//  Navigation::MapBuilder
//
//  Turns a triangle mesh into the nodes and links of a Navigation::Map.
//  Every edge is keyed by its two vertex indices, smaller first; two uses
//  of one key (an edge two triangles share) make a node at the edge's
//  middle, linked to the nodes of the other edges of both triangles. A
//  third use of a key pairs with a fourth one. A vertex whose every corner
//  starts an inner edge is surrounded by triangles and gets a node of its
//  own, linked to those edges' nodes. Border edges and border vertices get
//  none.
//
//  The mesh is outside input: what gives no usable graph (no whole
//  triangles, an index past the vertices, no node at all, a node without
//  neighbours, triangles around a vertex wound both ways) is refused with
//  the reason in GetError(), and the map is left without nodes.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nstring.h"

#include <cstdint>
#include <vector>

namespace Navigation
{
class Map;

class MapBuilder
{
public:
    /// positions: three floats per vertex; indices: three per triangle
    bool Build(Map* map, const float* positions, int numVertices, const ushort* indices, int numIndices);
    /// why the last Build refused the mesh
    const nString& GetError() const { return this->error; }

private:
    bool Refuse(Map* map, const char* format, ...) N_PRINTF_FORMAT(3, 4);
    /// a node per shared edge, linked within both triangles
    void MakeEdgeNodes(Map* map, const float* positions, const ushort* indices);
    /// a node per surrounded vertex, linked to the edges around it
    bool MakeVertexNodes(Map* map, const float* positions);

    /// per edge (3 x triangle + k, from corner k to corner k + 1), its node
    std::vector<int> edgeNodes;
    /// edge ids sorted by key: smaller vertex << 48 | larger << 32 | id
    std::vector<uint64_t> sortedEdges;
    /// corner ids sorted by vertex: vertex << 32 | id
    std::vector<uint64_t> sortedCorners;
    nString error;
};
}
#endif

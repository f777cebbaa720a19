#ifndef NAVIGATION_MAP_H
#define NAVIGATION_MAP_H
//------------------------------------------------------------------------------
//  Navigation::Map
//
//  The graph a path runs through, made from a navigation mesh: one node in
//  the middle of every edge two triangles share and one on every vertex the
//  triangles surround, linked where they touch the same triangle (see
//  MapBuilder). Paths so run along the middle of the walkable space and
//  never along its border.
//
//  Node indices: first the inner edges in the order of their vertex
//  indices, then the inner vertices in vertex order. Links are symmetric
//  and every node has at least one; a mesh that leaves a node alone is
//  refused.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/vector.h"
#include "util/narray.h"
#include "util/nstring.h"

#include <vector>

namespace Navigation
{
class Map : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Map)
public:
    struct Node
    {
        vector3 position;
        /// indices of the linked nodes, each once
        nArray<int> neighbors;
    };

    Map();
    virtual ~Map();

    /// Builds the graph from an "ovx2" or "o3d2" mesh. Another extension or
    /// a file the mesh loader cannot open is fatal; a mesh whose graph is
    /// unusable answers false with a log line naming the file. An open map
    /// is closed first.
    bool Open(const nString& fname);
    /// forgets the file name; the nodes stay until the next Open
    void Close();
    bool IsOpen() const { return this->isOpen; }
    const nString& GetFileName() const { return this->fileName; }

    /// one sphere per node, between the gfx server's BeginShapes and EndShapes
    void RenderDebug();

    const nArray<Node>& GetNodes() const { return this->nodes; }
    int GetNumNodes() const { return this->nodes.Size(); }
    const Node& GetNode(int i) const { return this->nodes[i]; }

    /// appends an unlinked node; answers its index
    int AddNode(const vector3& position);
    /// links two nodes both ways unless they are linked already; a node is
    /// never its own neighbour
    void Link(int a, int b);
    /// forgets every node
    void ClearNodes();

private:
    /// the mesh's positions (three floats per vertex) and 16-bit indices;
    /// false with a log line when the loader refuses its data
    bool ReadMesh(std::vector<float>& positions, std::vector<ushort>& indices);

    nString fileName;
    nArray<Node> nodes;
    bool isOpen;
};
}
#endif

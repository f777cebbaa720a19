#ifndef N_MESH2_H
#define N_MESH2_H
//------------------------------------------------------------------------------
//  nMesh2: the device-independent part of a mesh resource: its vertex
//  layout (a mask of vertex components), its counts and its groups
//  (sub-meshes, each a range of vertices, indices and edges with a
//  bounding box).
//
//  Vertex layout: the present components follow each other in bit order,
//  each as 32-bit floats (Coord 3, Normal 3, Uv0..Uv3 2, Color 4, Tangent 3,
//  Binormal 3, Weights 4, JIndices 4, Coord4 4); only the low 12 bits of a
//  mask mean anything.
//
//  Loading: with no file name the mesh is made empty with the counts, the
//  components and the usages set beforehand (state Empty); with a resource
//  loader that loader sizes and fills it; otherwise the file is read by the
//  loader of its extension ("ovx2" binary, "o3d2" text; case-sensitive).
//  The buffers themselves belong to the device's mesh class; the base keeps
//  the edge buffer in memory. Loaded in the background, a mesh file is read
//  on the loader thread (nMesh2Read) and copied into the buffers here.
//------------------------------------------------------------------------------
#include "mathlib/bbox.h"
#include "resource/nresource.h"

class nMesh2Read;
class nMeshLoader;

class nMesh2 : public nResource
{
public:
    enum VertexComponent
    {
        Coord = (1 << 0),
        Normal = (1 << 1),
        Uv0 = (1 << 2),
        Uv1 = (1 << 3),
        Uv2 = (1 << 4),
        Uv3 = (1 << 5),
        Color = (1 << 6),
        Tangent = (1 << 7),
        Binormal = (1 << 8),
        Weights = (1 << 9),
        JIndices = (1 << 10),
        Coord4 = (1 << 11),

        NumVertexComponents = 12,
        AllComponents = ((1 << NumVertexComponents) - 1),
    };

    /// how the device keeps a buffer; one set for vertices, one for indices
    enum Usage
    {
        UsageStatic = (1 << 0),
        UsagePrivate = (1 << 1),
        UsageDynamic = (1 << 2),
        UsageReadWrite = (1 << 3),
        /// has no effect on the buffers
        UsageFlag16 = (1 << 4),
        UsageRTPatches = (1 << 5),
        UsagePoints = (1 << 6),
        UsageNeedsVertexShader = (1 << 7),
    };

    /// a sub-mesh: its triangles are numIndices / 3 indexed triangles from
    /// firstIndex
    class Group
    {
    public:
        Group() : firstVertex(0), numVertices(0), firstIndex(0), numIndices(0), firstEdge(0), numEdges(0) {}

        void SetFirstVertex(int i) { this->firstVertex = i; }
        int GetFirstVertex() const { return this->firstVertex; }
        void SetNumVertices(int i) { this->numVertices = i; }
        int GetNumVertices() const { return this->numVertices; }
        void SetFirstIndex(int i) { this->firstIndex = i; }
        int GetFirstIndex() const { return this->firstIndex; }
        void SetNumIndices(int i) { this->numIndices = i; }
        int GetNumIndices() const { return this->numIndices; }
        void SetFirstEdge(int i) { this->firstEdge = i; }
        int GetFirstEdge() const { return this->firstEdge; }
        void SetNumEdges(int i) { this->numEdges = i; }
        int GetNumEdges() const { return this->numEdges; }
        void SetBoundingBox(const bbox3& b) { this->boundingBox = b; }
        const bbox3& GetBoundingBox() const { return this->boundingBox; }

        bool operator==(const Group& rhs) const;
        bool operator!=(const Group& rhs) const { return !(*this == rhs); }

    private:
        int firstVertex;
        int numVertices;
        int firstIndex;
        int numIndices;
        int firstEdge;
        int numEdges;
        bbox3 boundingBox;
    };

    /// an edge of the shadow casters: two faces, two vertices
    struct Edge
    {
        ushort fIndex[2];
        ushort vIndex[2];
    };

    nMesh2();

    bool CanLoadAsync() const override;
    /// the edge bytes while Valid
    int GetByteSize() override;

    /// floats of one component bit; 0 for a value that is not one
    static int GetComponentWidth(int component);
    /// floats per vertex of a component mask (bits above 11 count nothing)
    static int GetVertexWidthFromMask(int mask);

    void SetVertexUsage(int u) { this->vertexUsage = u; }
    int GetVertexUsage() const { return this->vertexUsage; }
    void SetIndexUsage(int u) { this->indexUsage = u; }
    int GetIndexUsage() const { return this->indexUsage; }
    /// sets the vertex width of the mask too
    void SetVertexComponents(int mask);
    int GetVertexComponents() const { return this->vertexComponentMask; }
    int GetVertexWidth() const { return this->vertexWidth; }
    void SetNumVertices(int n) { this->numVertices = n; }
    int GetNumVertices() const { return this->numVertices; }
    void SetNumIndices(int n) { this->numIndices = n; }
    int GetNumIndices() const { return this->numIndices; }
    void SetNumEdges(int n) { this->numEdges = n; }
    int GetNumEdges() const { return this->numEdges; }

    /// allocates num zeroed groups; once per load
    void SetNumGroups(int num);
    int GetNumGroups() const { return this->numGroups; }
    Group& GetGroup(int i) const;

    /// offset in floats of a component inside a vertex
    int GetVertexComponentOffset(VertexComponent component) const;
    /// every component of the mask is present
    bool HasAllVertexComponents(int mask) const { return mask == (this->vertexComponentMask & mask); }
    /// the vertex data, null without a buffer
    virtual float* LockVertices();
    virtual void UnlockVertices();
    /// the 16-bit indices, null without a buffer
    virtual ushort* LockIndices();
    virtual void UnlockIndices();
    /// the edges (kept in memory)
    virtual Edge* LockEdges();
    virtual void UnlockEdges();

    void SetVertexBufferByteSize(int s);
    int GetVertexBufferByteSize() const { return this->vertexBufferByteSize; }
    void SetIndexBufferByteSize(int s);
    int GetIndexBufferByteSize() const { return this->indexBufferByteSize; }
    void SetEdgeBufferByteSize(int s);
    int GetEdgeBufferByteSize() const { return this->edgeBufferByteSize; }

    /// each group's box around the first three floats of the vertices its
    /// indices use; a group without indices keeps an inverted box
    void UpdateGroupBoundingBoxes(const float* vertices, const ushort* indices);

protected:
    ~nMesh2() override;
    bool LoadResource() override;
    void UnloadResource() override;
    /// a mesh file's read, for the loader thread
    nResourceRead* CreateRead() override;
    /// the device's buffers of the byte sizes set before
    virtual void CreateVertexBuffer();
    virtual void CreateIndexBuffer();
    /// the edges in memory
    virtual void CreateEdgeBuffer();

    /// frees the groups
    void ClearGroups();
    /// every buffer whose count is above 0
    void CreateBuffers();
    /// reads the file through the loader into new buffers
    bool LoadFile(nMeshLoader* meshLoader);
    /// copies what the loader thread read into new buffers
    void LoadRead(const nMesh2Read& read);
    /// the components a loader keeps: without vertex shaders on the device,
    /// none it would need them for; 0 for all
    int ValidLoaderComponents() const;

    int vertexUsage;
    int indexUsage;
    int vertexComponentMask;
    int vertexWidth;
    int numVertices;
    int numIndices;
    int numEdges;
    int numGroups;
    Group* groups;
    int vertexBufferByteSize;
    int indexBufferByteSize;
    int edgeBufferByteSize;
    Edge* privEdgeBuffer;
};

#endif

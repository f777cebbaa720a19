#ifndef N_SHADOWCASTER2_H
#define N_SHADOWCASTER2_H
//------------------------------------------------------------------------------
//  nShadowCaster2: a resource that turns one group of a mesh into a stencil
//  shadow volume for a light. Per light and draw the shadow server calls
//  SetupShadowVolume() (build the volume for the light, given in the
//  caster's model space, and bind it on the gfx server), then
//  RenderShadowVolume() inside each pass of the shadow effect.
//
//  The volume draws from a vertex mesh that holds every source vertex twice
//  (vertex 2k with w = 0, which the effect pushes away from the light, and
//  2k+1 with w = 1, which stays) and from an index mesh rewritten at every
//  build: the side quads of the silhouette edges, then for z-fail the caps
//  (the w = 1 copies of the faces that are not lit, the w = 0 copies of the
//  lit ones). A face is lit when the light is behind its plane.
//
//  Per triangle of the group the caster keeps a plane and its lit flag; the
//  flags are recomputed only when the light's type changes or its
//  model-space vector moves by more than 0.001 in a component.
//
//  The index mesh is shared by every caster of one file ("<file>_ib") and
//  sized for the worst build of any group of that file, so open surfaces,
//  whose edges all count as silhouettes, fit as well as closed ones.
//------------------------------------------------------------------------------
#include "gfx2/nlight.h"
#include "gfx2/nmesh2.h"
#include "kernel/nref.h"
#include "mathlib/matrix44.h"
#include "resource/nresource.h"
#include "util/nfixedarray.h"

class nShadowCaster2 : public nResource
{
public:
    /// a triangle's plane and on which side of it the light is
    struct Face
    {
        vector3 normal;
        /// the triangle's first vertex
        vector3 point;
        bool lit = false;
    };

    /// the most source vertices a caster takes: the doubled indices must
    /// fit in 16 bits
    static const int MaxSourceVertices = 32767;

    nShadowCaster2();

    /// lightMatrix: the light's transform in the caster's model space (row
    /// 2 its z axis, row 3 its position)
    virtual void SetupShadowVolume(const nLight& light, const matrix44& lightMatrix);
    virtual void RenderShadowVolume();

    /// the mesh group the caster uses; set before loading
    void SetGroupIndex(int i) { this->groupIndex = i; }
    int GetGroupIndex() const { return this->groupIndex; }
    /// indices written by the last build
    int GetNumDrawIndices() const { return this->drawNumIndices; }
    /// the volume index mesh while loaded, else null
    nMesh2* GetIndexMesh() const;
    /// the faces of the group while loaded
    const nFixedArray<Face>& GetFaces() const { return this->faces; }

    /// the index count the "_ib" mesh of a source mesh needs: 4 per source
    /// index, or the worst build of a group (six per edge plus its caps)
    /// when that is more
    static int IndexBufferSize(const nMesh2* source);

protected:
    ~nShadowCaster2() override;

    /// faces of the group, then the shared volume index mesh; false (with
    /// a message) when the group does not fit the mesh
    bool InitShadowData(nMesh2* mesh);
    void ReleaseShadowData();
    /// the plane of every triangle of the group
    void InitFaces(nMesh2* mesh);
    /// true, remembering the light, unless type and vector are as before
    bool LightChanged(const nLight& light, const matrix44& m);
    void UpdateFaceLitFlags(const nLight& light, const matrix44& m);
    void BeginWriteIndices(nMesh2* mesh);
    void WriteSides();
    void WriteCaps(bool farCap);
    void WriteQuad(ushort a, ushort b);
    void EndWriteIndices();
    /// rewrites the index buffer for the current flags and binds mesh,
    /// index mesh and ranges on the gfx server
    void BuildVolume(nMesh2* mesh);

    /// Refuses a source mesh that cannot become a volume: too many
    /// vertices, no triangles, no edges (CheckCounts), edges whose faces lie
    /// outside their group. Prints why, naming the file; answers false then.
    static bool CheckCounts(const nString& fileName, int numVertices, int numIndices, int numEdges);
    static bool CheckSource(const nString& fileName, int numVertices, int numIndices, const nMesh2::Group* groups,
                            int numGroups, const nMesh2::Edge* edges, int numEdges);
    /// Makes dst the volume vertex mesh of a source: Coord4 positions, each
    /// vertex twice (w 0, then w 1), indices and edge vertices doubled,
    /// groups with doubled vertex ranges. Loads dst (empty buffers) first.
    static void FillVolumeMesh(nMesh2* dst, int vertexUsage, const float* srcVertices, int srcWidth,
                               int numVertices, const ushort* srcIndices, int numIndices,
                               const nMesh2::Edge* srcEdges, int numEdges, const nMesh2::Group* groups,
                               int numGroups);

    nRef<nMesh2> refIndexBuffer;
    nFixedArray<Face> faces;
    int groupIndex;
    int lastLightType;
    vector3 lastLightVector;

    // the build cursor, set only between BeginWriteIndices and EndWriteIndices
    nMesh2* srcMesh;
    ushort* srcIndices;
    nMesh2::Edge* srcEdges;
    ushort* indexBufferStart;
    ushort* indexBufferCurrent;
    ushort* indexBufferEnd;
    int drawNumIndices;
};

#endif

#ifndef N_SUBDIVSHAPENODE_H
#define N_SUBDIVSHAPENODE_H
//------------------------------------------------------------------------------
//  nSubdivShapeNode: turns the triangles of a mesh group that lie near the
//  viewer into an even scattering of points (grass, pebbles) drawn as a
//  point list for the shader's point sprites.
//
//  Every frame each triangle with a corner within maxDistance of the eye is
//  sampled on a triangular grid of spacing segmentSize: rows parallel to
//  the second edge, one per step along the first edge, each shorter than
//  the one before so the rows end at the third edge. Every sample
//  interpolates position, normal, two uv sets and tangent. The points
//  stream through a shared dynamic mesh; nothing is kept between frames.
//
//  The source mesh has vertices of 13 floats (position, normal, uv0, uv1,
//  tangent) that the CPU can read; another layout is reported when the
//  mesh loads and the node draws nothing.
//------------------------------------------------------------------------------
#include "gfx2/ndynamicmesh.h"
#include "scene/nshapenode.h"

class nSubdivShapeNode : public nShapeNode
{
public:
    enum
    {
        /// floats of a source vertex and of a point
        VertexWidth = 13,
    };

    nSubdivShapeNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// the shape's resources; a mesh of another vertex layout is refused
    bool LoadResources() override;
    /// the dynamic mesh binds itself while drawing
    bool ApplyGeometry(nSceneServer* sceneServer) override;
    /// samples and draws the triangles near the eye; false (nothing drawn)
    /// below Direct3D 9 features or without a mesh
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext) override;
    /// the material's shader, then the distance range ending at maxDistance
    bool ApplyShader(nSceneServer* sceneServer) override;

    /// spacing of the samples, greater than 0
    void SetSegmentSize(float s);
    float GetSegmentSize() const { return this->segmentSize; }
    /// eye distance up to which triangles are sampled, greater than 0
    void SetMaxDistance(float d);
    float GetMaxDistance() const { return this->maxDistance; }

protected:
    ~nSubdivShapeNode() override;
    /// appends the samples of one triangle (corners as vertex pointers)
    void SampleTriangle(const float* v0, const float* v1, const float* v2, float*& dst, int& numWritten,
                        int maxVertices);

    float segmentSize;
    float maxDistance;
    nDynamicMesh dynMesh;
};

#endif

#ifndef PHYSICS_MESHSHAPE_H
#define PHYSICS_MESHSHAPE_H
//------------------------------------------------------------------------------
//  Physics::MeshShape
//
//  A triangle-mesh collision shape over ODE's trimesh collider, read from a
//  mesh file ("ovx2" or "o3d2") each time it attaches. The vertices stay
//  as the loader delivered them (all components, position first) and ODE
//  reads the positions in place, so both buffers live exactly as long as
//  the ODE mesh data built over them.
//
//  Mesh shapes are static geometry: they have no mass, and their filter
//  bits keep two mesh shapes from ever being tested against each other
//  while every other shape still meets them.
//------------------------------------------------------------------------------
#include "physics/shape.h"
#include "util/nstring.h"

#include <ode/ode.h>

namespace Physics
{
class MeshShape : public Shape
{
    VL_DECLARE_FACTORY(MeshShape)
public:
    MeshShape();
    virtual ~MeshShape();

    /// reads the file and builds the ODE mesh; false, with a message, for a
    /// file it can't use
    bool Attach(dSpaceID spaceId) override;
    /// frees the ODE mesh and the buffers
    void Detach() override;
    /// the triangles, placed with the shape's transform and the parent
    void RenderDebug(const matrix44& parentMatrix) override;

    /// "ovx2" or "o3d2" file (case-sensitive), before Attach
    void SetFilename(const nString& name) { this->filename = name; }
    const nString& GetFilename() const { return this->filename; }

    /// what the last attach read
    int GetNumVertices() const { return this->numVertices; }
    int GetVertexWidth() const { return this->vertexWidth; }
    int GetNumIndices() const { return this->numIndices; }
    const float* GetVertexBuffer() const { return this->vertexBuffer; }
    const dTriIndex* GetIndexBuffer() const { return this->indexBuffer; }

    /// category bit of mesh shapes: no mesh collides with it
    enum { MeshCategory = 1 };

private:
    /// the file into the two buffers; false (buffers freed) when it can't
    bool LoadFile();
    void FreeBuffers();

    nString filename;
    float* vertexBuffer;
    dTriIndex* indexBuffer;
    int numVertices;
    int vertexWidth;
    int numIndices;
    dTriMeshDataID odeTriMeshDataId;
};
}
#endif

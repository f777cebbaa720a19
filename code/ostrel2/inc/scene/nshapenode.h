#ifndef N_SHAPENODE_H
#define N_SHAPENODE_H
//------------------------------------------------------------------------------
//  nShapeNode: the material node that draws one group of one mesh. Every
//  visible model (a ship, a rocket, a part of a level) draws through shape
//  nodes or classes derived from them.
//
//  The mesh is named by file and loaded through the gfx server as a shared
//  resource named "<file>_<usage>", so the same file loaded with other
//  usage flags is a second resource. The node's local box is the box of
//  its mesh group at load time.
//
//  A mesh that does not load is reported once; the node then has no
//  geometry and draws nothing until its resources are loaded again.
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "resource/nresourceloader.h"
#include "scene/nmaterialnode.h"
#include "util/nstring.h"

class nShapeNode : public nMaterialNode
{
public:
    nShapeNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// the material's resources, then the mesh
    bool LoadResources() override;
    void UnloadResources() override;
    bool HasGeometry() const override;
    /// the mesh and the ranges of the group on the gfx server; false (and
    /// nothing set) without a mesh
    bool ApplyGeometry(nSceneServer* sceneServer) override;
    /// the group as an indexed triangle list; nothing without a mesh
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext) override;
    /// the vertices' normals, tangents and binormals as short lines
    void RenderDebug(nSceneServer* sceneServer, nRenderContext* renderContext, const matrix44& modelMatrix) override;

    /// a mesh file; a loaded mesh is released, the new one loads with the
    /// node's next LoadResources()
    void SetMesh(const char* name);
    /// null while no name is set
    const char* GetMesh() const;
    void SetGroupIndex(int i) { this->groupIndex = i; }
    int GetGroupIndex() const { return this->groupIndex; }
    /// nMesh2::Usage flags of the mesh resource
    void SetMeshUsage(int usage) { this->meshUsage = usage; }
    int GetMeshUsage() const { return this->meshUsage; }
    void SetNeedsVertexShader(bool b);
    bool GetNeedsVertexShader() const { return 0 != (this->meshUsage & nMesh2::UsageNeedsVertexShader); }
    /// an object that fills the mesh instead of its file
    void SetMeshResourceLoader(const char* path);
    /// the path only while it names an object, else null
    const char* GetMeshResourceLoader();
    /// the loaded mesh, null without one
    nMesh2* GetMeshObject() const;

protected:
    ~nShapeNode() override;
    /// false (with a message) when the mesh does not load
    bool LoadMesh();
    void UnloadMesh();
    /// the mesh while it is loaded and has the node's group
    nMesh2* DrawableMesh() const;

    int meshUsage;
    nRef<nMesh2> refMesh;
    nString meshName;
    int groupIndex;
    nAutoRef<nResourceLoader> refMeshResourceLoader;
};

#endif

#ifndef N_SHADOWNODE_H
#define N_SHADOWNODE_H
//------------------------------------------------------------------------------
//  nShadowNode: a transform node that casts the stencil shadow of one group
//  of a static mesh.
//
//  It owns one static caster, made fresh (without a name) each time its
//  resources load; casters of one file share the file's volume meshes.
//  During the scene server's shadow pass RenderShadow() hands the caster to
//  the shadow server once per shadow light, unless the node is small (box
//  diagonal below 3) and far (more than 30 from the eye).
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "scene/ntransformnode.h"
#include "util/nstring.h"

class nShadowCaster2;

class nShadowNode : public nTransformNode
{
public:
    /// a node smaller than this (box diagonal) ...
    static constexpr float SmallDiagonal = 3.0f;
    /// ... casts no shadow beyond this distance from the eye
    static constexpr float SmallFarDistance = 30.0f;

    nShadowNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// the scene node's resources, then a fresh caster of the mesh
    bool LoadResources() override;
    void UnloadResources() override;
    bool HasShadow() const override;
    /// the caster's volume for the current shadow light; always true
    bool RenderShadow(nSceneServer* sceneServer, nRenderContext* renderContext, const matrix44& modelMatrix) override;

    /// the shadow mesh file; takes effect at the next LoadResources()
    void SetMesh(const char* name);
    const char* GetMesh() const { return this->meshName.Get(); }
    void SetGroupIndex(int i) { this->groupIndex = i; }
    int GetGroupIndex() const { return this->groupIndex; }
    /// the caster while the resources are loaded, else null
    nShadowCaster2* GetShadowCaster() const;

protected:
    ~nShadowNode() override;
    void ReleaseShadowCaster();

    nString meshName;
    int groupIndex;
    nRef<nShadowCaster2> refShadowCaster;
};

#endif

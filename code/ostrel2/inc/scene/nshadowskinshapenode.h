#ifndef N_SHADOWSKINSHAPENODE_H
#define N_SHADOWSKINSHAPENODE_H
//------------------------------------------------------------------------------
//  nShadowSkinShapeNode: a transform node that casts the stencil shadow of
//  a skinned character, posed by the skin animator that poses the visible
//  character (both share the animator and the render context, so the
//  shadow follows the same pose).
//
//  It owns one skinned caster, made fresh each time its resources load.
//  During the scene server's shadow pass RenderShadow() runs the animator,
//  which poses the context's character and hands the skeleton back through
//  SetCharSkeleton(), then hands the caster to the shadow server; so the
//  caster skins once per shadow light and frame. Instances 30 or more away
//  from the eye cast no shadow.
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "scene/ntransformnode.h"
#include "util/nstring.h"

class nCharSkeleton;
class nShadowCaster2;

class nShadowSkinShapeNode : public nTransformNode
{
public:
    /// instances this far from the eye or farther cast no shadow
    static constexpr float FarDistance = 30.0f;

    nShadowSkinShapeNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// the scene node's resources, then a fresh skinned caster of the mesh
    bool LoadResources() override;
    void UnloadResources() override;
    bool HasShadow() const override;
    /// poses the character and draws the caster's volume for the current
    /// shadow light; always true
    bool RenderShadow(nSceneServer* sceneServer, nRenderContext* renderContext, const matrix44& modelMatrix) override;

    /// the bind-pose mesh file; takes effect at the next LoadResources()
    void SetMesh(const char* name);
    const char* GetMesh() const { return this->meshName.Get(); }
    /// the skin animator's path, relative to this node
    void SetSkinAnimator(const char* path);
    /// null while none is set
    const char* GetSkinAnimator() const { return this->refSkinAnimator.getname(); }
    /// the posed skeleton for the caster; the caster must be loaded
    void SetCharSkeleton(const nCharSkeleton* charSkeleton);
    /// the caster's skeleton, null without a caster or a skeleton
    const nCharSkeleton* GetCharSkeleton() const;
    /// the caster while the resources are loaded, else null
    nShadowCaster2* GetShadowCaster() const;

protected:
    ~nShadowSkinShapeNode() override;
    void ReleaseShadowCaster();

    nString meshName;
    /// always 0: the class has no command to change it
    int groupIndex;
    nRef<nShadowCaster2> refShadowCaster;
    nAutoRef<nRoot> refSkinAnimator;
    /// a path that names no animator is reported once
    bool animatorReported;
};

#endif

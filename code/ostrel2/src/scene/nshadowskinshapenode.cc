//------------------------------------------------------------------------------
//  nShadowSkinShapeNode
//------------------------------------------------------------------------------
#include "scene/nshadowskinshapenode.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/nanimator.h"
#include "shadow2/nshadowserver2.h"
#include "shadow2/nskinnedshadowcaster2.h"

// Registers the class with ntransformnode as its parent.
N_IMPLEMENT_CLASS_CMDS(nShadowSkinShapeNode, "ntransformnode")

nShadowSkinShapeNode::nShadowSkinShapeNode() :
    groupIndex(0),
    animatorReported(false)
{
}

nShadowSkinShapeNode::~nShadowSkinShapeNode()
{
    this->ReleaseShadowCaster();
}

bool nShadowSkinShapeNode::HasShadow() const
{
    return true;
}

void nShadowSkinShapeNode::SetMesh(const char* name)
{
    n_assert2(name, "a mesh file name");
    this->meshName = name;
}

// A new path clears the report flag, so a wrong animator at the new path is logged once more.
void nShadowSkinShapeNode::SetSkinAnimator(const char* path)
{
    n_assert(path);
    this->refSkinAnimator.set(path);
    this->animatorReported = false;
}

nShadowCaster2* nShadowSkinShapeNode::GetShadowCaster() const
{
    return this->refShadowCaster.isvalid() ? this->refShadowCaster.get() : nullptr;
}

// Requires a loaded caster, since it dereferences refShadowCaster without checking it. The caster
// from LoadResources is skinned, which justifies the cast.
void nShadowSkinShapeNode::SetCharSkeleton(const nCharSkeleton* charSkeleton)
{
    n_assert(charSkeleton);
    static_cast<nSkinnedShadowCaster2*>(this->refShadowCaster.get())->SetCharSkeleton(charSkeleton);
}

// Returns null while no caster is loaded.
const nCharSkeleton* nShadowSkinShapeNode::GetCharSkeleton() const
{
    nShadowCaster2* caster = this->GetShadowCaster();
    return caster ? static_cast<nSkinnedShadowCaster2*>(caster)->GetCharSkeleton() : nullptr;
}

void nShadowSkinShapeNode::ReleaseShadowCaster()
{
    if (this->refShadowCaster.isvalid())
    {
        this->refShadowCaster->Release();
        this->refShadowCaster.invalidate();
    }
}

// Same flow as the static shadow node, but it makes a skinned caster so that a skeleton can be set
// on it.
bool nShadowSkinShapeNode::LoadResources()
{
    if (!nSceneNode::LoadResources())
    {
        return false;
    }
    // a node loaded again drops its old caster
    this->ReleaseShadowCaster();
    nShadowCaster2* shadowCaster = nShadowServer2::Instance()->NewShadowCaster(nShadowServer2::Skinned, nullptr);
    n_assert(!shadowCaster->IsLoaded());
    shadowCaster->SetGroupIndex(this->groupIndex);
    shadowCaster->SetFilename(this->meshName);
    const bool shadowCasterLoaded = shadowCaster->Load();
    n_assert(shadowCasterLoaded);
    this->refShadowCaster = shadowCaster;
    return true;
}

void nShadowSkinShapeNode::UnloadResources()
{
    this->ReleaseShadowCaster();
    nSceneNode::UnloadResources();
}

// The distance cutoff is checked before anything else, so far shapes cost neither animation nor
// drawing. The skin animator runs before the caster is drawn, so the caster uses the skeleton pose
// of this frame.
bool nShadowSkinShapeNode::RenderShadow(nSceneServer* sceneServer, nRenderContext* renderContext,
                                        const matrix44& modelMatrix)
{
    const vector3 eye = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).Translation();
    if (vector3::Distance(eye, modelMatrix.Translation()) >= FarDistance)
    {
        return true;
    }
    n_assert(sceneServer);
    n_assert(renderContext);
    if (!this->refShadowCaster.isvalid())
    {
        return true;
    }

    // the animator's path is relative to this node
    nKernelServer* ks = nKernelServer::Instance();
    // PushCwd and PopCwd stay paired on every path through this block.
    ks->PushCwd(this);
    if (nRoot* obj = this->refSkinAnimator.isvalid())
    {
        nAnimator* animator = dynamic_cast<nAnimator*>(obj);
        if (animator)
        {
            animator->Animate(this, renderContext);
        }
        else if (!this->animatorReported)
        {
            n_log_print("nShadowSkinShapeNode: '%s' of '%s' is no skin animator\n", this->GetSkinAnimator(),
                        this->GetFullName().Get());
            this->animatorReported = true;
        }
    }
    ks->PopCwd();

    nShadowServer2::Instance()->RenderShadowCaster(this->refShadowCaster.get(), modelMatrix);
    return true;
}

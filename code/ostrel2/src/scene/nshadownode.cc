//------------------------------------------------------------------------------
//  nShadowNode
//------------------------------------------------------------------------------
#include "scene/nshadownode.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "shadow2/nshadowcaster2.h"
#include "shadow2/nshadowserver2.h"

// Registers the class with ntransformnode as its parent.
N_IMPLEMENT_CLASS_CMDS(nShadowNode, "ntransformnode")

nShadowNode::nShadowNode() :
    groupIndex(0)
{
}

nShadowNode::~nShadowNode()
{
    this->ReleaseShadowCaster();
}

// Invalidating after Release makes a second call do nothing. This lets the destructor,
// UnloadResources and LoadResources all call it safely.
void nShadowNode::ReleaseShadowCaster()
{
    if (this->refShadowCaster.isvalid())
    {
        this->refShadowCaster->Release();
        this->refShadowCaster.invalidate();
    }
}

bool nShadowNode::HasShadow() const
{
    return true;
}

void nShadowNode::SetMesh(const char* name)
{
    n_assert2(name, "a mesh file name");
    this->meshName = name;
}

nShadowCaster2* nShadowNode::GetShadowCaster() const
{
    return this->refShadowCaster.isvalid() ? this->refShadowCaster.get() : nullptr;
}

// Makes a new static shadow caster for the current mesh name and group index and loads it. A
// failed load trips the assert. Any earlier caster is released first, so reloading does not leak
// one.
bool nShadowNode::LoadResources()
{
    if (!nSceneNode::LoadResources())
    {
        return false;
    }
    // a node loaded again drops its old caster
    this->ReleaseShadowCaster();
    nShadowCaster2* shadowCaster = nShadowServer2::Instance()->NewShadowCaster(nShadowServer2::Static, nullptr);
    n_assert(!shadowCaster->IsLoaded());
    shadowCaster->SetGroupIndex(this->groupIndex);
    shadowCaster->SetFilename(this->meshName);
    const bool shadowCasterLoaded = shadowCaster->Load();
    n_assert(shadowCasterLoaded);
    this->refShadowCaster = shadowCaster;
    return true;
}

void nShadowNode::UnloadResources()
{
    this->ReleaseShadowCaster();
    nSceneNode::UnloadResources();
}

// Does nothing while no caster is loaded. It skips casters that are both small and far away: the
// local box diagonal must be under SmallDiagonal and the eye distance over SmallFarDistance. For
// example, a box from (0,0,0) to (3,4,0) has a diagonal of 5.
bool nShadowNode::RenderShadow(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                               const matrix44& modelMatrix)
{
    if (!this->refShadowCaster.isvalid())
    {
        return true;
    }
    const float diagonal = (this->localBox.maxCorner - this->localBox.minCorner).Len();
    const vector3 eye = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).Translation();
    const float eyeDistance = vector3::Distance(eye, modelMatrix.Translation());
    if ((diagonal < SmallDiagonal) && (eyeDistance > SmallFarDistance))
    {
        return true;
    }
    nShadowServer2::Instance()->RenderShadowCaster(this->refShadowCaster.get(), modelMatrix);
    return true;
}

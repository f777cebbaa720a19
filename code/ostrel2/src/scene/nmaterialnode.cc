//------------------------------------------------------------------------------
//  nMaterialNode
//------------------------------------------------------------------------------
#include "scene/nmaterialnode.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"
#include "renderpath/nrenderpath2.h"
#include "scene/nanimator.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"

N_IMPLEMENT_CLASS_CMDS(nMaterialNode, "nabstractshadernode")

nMaterialNode::nMaterialNode() :
    shaderIndex(-1),
    overridesOnShader(false)
{
}

nMaterialNode::~nMaterialNode()
{
    // Releases the reference taken in LoadShader if UnloadResources has not already done so.
    if (this->refShader.isvalid())
    {
        this->refShader->Release();
        this->refShader.invalidate();
    }
}

void nMaterialNode::SetShader(const char* name)
{
    // Null is rejected; the script command passes an empty string instead, which leaves the node
    // with no shader name.
    n_assert2(name, "a shader alias");
    this->shaderName = name;
}

const char* nMaterialNode::GetShader() const
{
    // An empty name reads back as null, so an unset name and no name look alike to callers.
    return this->shaderName.IsEmpty() ? nullptr : this->shaderName.Get();
}

void nMaterialNode::SetMayaShaderName(const char* name)
{
    n_assert2(name, "a tool shader name");
    this->mayaShaderName = name;
}

const char* nMaterialNode::GetMayaShaderName() const
{
    return this->mayaShaderName.IsEmpty() ? nullptr : this->mayaShaderName.Get();
}

nShader2* nMaterialNode::GetShaderObject() const
{
    // Null until LoadShader succeeds and again after UnloadResources.
    return this->refShader.isvalid() ? this->refShader.get() : nullptr;
}

bool nMaterialNode::HasShader() const
{
    // Always true for this class.
    return true;
}

bool nMaterialNode::LoadShader()
{
    // An already held shader is kept, so a name set later takes effect only after UnloadResources
    // drops the old one.
    if (this->refShader.isvalid())
    {
        return true;
    }
    nRenderPath2* renderPath = nSceneServer::Instance()->GetRenderPath();
    n_assert2(renderPath, "the scene server has a render path");
    if (this->shaderName.IsEmpty())
    {
        n_log_print("nMaterialNode: '%s' names no shader\n", this->GetFullName().Get());
        return false;
    }
    // The alias is resolved through the scene server's render path; -1 means the path has no such
    // shader.
    const int index = renderPath->FindShaderIndex(this->shaderName);
    if (-1 == index)
    {
        n_log_print("Shader \"%s\" not found in  \"%s\"\n", this->shaderName.Get(), renderPath->GetName().Get());
        return false;
    }
    nRpShader& rpShader = renderPath->GetShader(index);
    nShader2* shader = rpShader.GetShader();
    n_assert2(shader, "the render path loaded its shaders");
    // The bucket index is stored with the shader; it stays -1 while no shader has loaded.
    this->shaderIndex = rpShader.GetBucketIndex();
    // AddRef pairs with the Release in UnloadResources or in the destructor.
    shader->AddRef();
    this->refShader = shader;
    return true;
}

bool nMaterialNode::LoadResources()
{
    // the node is marked loaded even without its shader, so a missing
    // alias is reported once and not at every frame
    const bool shaderLoaded = this->LoadShader();
    // Both loads run even when the shader fails, and the result is true only if both succeed.
    const bool texturesLoaded = nAbstractShaderNode::LoadResources();
    return shaderLoaded && texturesLoaded;
}

void nMaterialNode::UnloadResources()
{
    // Base resources go first, then the shader reference is released and cleared so a later
    // LoadShader fetches it again.
    nAbstractShaderNode::UnloadResources();
    if (this->refShader.isvalid())
    {
        this->refShader->Release();
        this->refShader.invalidate();
    }
}

bool nMaterialNode::IsShaderParamUsed(nShaderState::Param param)
{
    // Without a loaded shader every parameter counts as unused.
    return this->refShader.isvalid() && this->refShader->IsParameterUsed(param);
}

bool nMaterialNode::ApplyShader(nSceneServer* sceneServer)
{
    n_assert2(sceneServer, "called by the scene server");
    if (!this->refShader.isvalid())
    {
        // A node without a shader reports success but binds nothing, leaving the graphics server's
        // current shader as it was.
        return true;
    }
    nShader2* shader = this->refShader.get();
    // with animators the arguments differ per instance: RenderShader sets them
    if (0 == this->GetNumAnimators())
    {
        // Shared arguments are set once per apply rather than per instance; the flag is cleared
        // since the node's own arguments were just written.
        shader->SetParams(this->shaderParams);
        this->overridesOnShader = false;
    }
    nGfxServer2::Instance()->SetShader(shader);
    return true;
}

bool nMaterialNode::RenderShader(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert2(sceneServer, "called by the scene server");
    n_assert2(renderContext, "an instance to draw");
    n_assert2(this->refShader.isvalid(), "only nodes with a shader are drawn");
    nShader2* shader = this->refShader.get();
    if (this->GetNumAnimators() > 0)
    {
        // Animators write into shaderParams for this instance, which is then sent whole to the
        // shader.
        this->InvokeAnimators(nAnimator::Shader, renderContext);
        shader->SetParams(this->shaderParams);
    }
    else if (this->overridesOnShader)
    {
        // the last instance's overrides must not colour this one
        shader->SetParams(this->shaderParams);
    }
    const nShaderParams& overrides = renderContext->GetShaderOverrides();
    // Overrides are set after the node's arguments so they win; e.g. an instance with two valid
    // overrides sets the flag, and the next instance without animators first restores the node's
    // arguments.
    shader->SetParams(overrides);
    this->overridesOnShader = (overrides.GetNumValidParams() > 0);
    return true;
}

void nMaterialNode::UpdateInstanceStreamDecl(nInstanceStream::Declaration& decl)
{
    // Resources are loaded on demand, so the shader's declaration can be queried even before the
    // node was prepared for drawing.
    if (!this->AreResourcesValid())
    {
        this->LoadResources();
    }
    // a node without its shader has no per-instance parameters
    if (this->refShader.isvalid())
    {
        this->refShader->UpdateInstanceStreamDecl(decl);
    }
}

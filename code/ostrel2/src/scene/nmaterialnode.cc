//------------------------------------------------------------------------------
//  nMaterialNode (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "scene/nmaterialnode.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"
#include "renderpath/nrenderpath2.h"
#include "scene/nanimator.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"

N_IMPLEMENT_CLASS(nMaterialNode, "nabstractshadernode")

nMaterialNode::nMaterialNode() :
    shaderIndex(-1)
{
}

nMaterialNode::~nMaterialNode()
{
    this->UnloadResources();
}

void nMaterialNode::SetShader(const char* name)
{
    n_assert(name);
    this->shaderName = name;
}

const char* nMaterialNode::GetShader() const
{
    return this->shaderName.IsEmpty() ? nullptr : this->shaderName.Get();
}

bool nMaterialNode::HasShader() const
{
    return true;
}

bool nMaterialNode::LoadShader()
{
    n_assert2(!this->shaderName.IsEmpty(), "a material names its shader");
    if (this->refShader.isvalid())
    {
        return true;
    }
    nRenderPath2* renderPath = nSceneServer::Instance()->GetRenderPath();
    n_assert2(renderPath, "the scene server has a render path");
    const int index = renderPath->FindShaderIndex(this->shaderName);
    if (-1 == index)
    {
        n_fatal_error("nMaterialNode::LoadShader(): shader alias '%s' of node '%s' is not in the render path!",
                      this->shaderName.Get(), this->GetName());
    }
    nRpShader& rpShader = renderPath->GetShader(index);
    this->shaderIndex = rpShader.GetBucketIndex();
    nShader2* shader = rpShader.GetShader();
    n_assert2(shader, "the render path loaded its shaders");
    shader->AddRef();
    this->refShader = shader;
    return true;
}

bool nMaterialNode::LoadResources()
{
    const bool shaderOk = this->LoadShader();
    return nAbstractShaderNode::LoadResources() && shaderOk;
}

void nMaterialNode::UnloadResources()
{
    nAbstractShaderNode::UnloadResources();
    if (this->refShader.isvalid())
    {
        this->refShader->Release();
        this->refShader.invalidate();
    }
}

bool nMaterialNode::IsShaderParamUsed(nShaderState::Param param)
{
    return this->refShader.isvalid() && this->refShader->IsParameterUsed(param);
}

bool nMaterialNode::ApplyShader(nSceneServer* sceneServer)
{
    n_assert(sceneServer);
    if (!this->refShader.isvalid())
    {
        return true;
    }
    nShader2* shader = this->refShader.get();
    if (0 == this->GetNumAnimators())
    {
        shader->SetParams(this->shaderParams);
    }
    nGfxServer2::Instance()->SetShader(shader);
    return true;
}

bool nMaterialNode::RenderShader(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    n_assert2(this->refShader.isvalid(), "the node's shader is loaded");
    nShader2* shader = this->refShader.get();
    if (this->GetNumAnimators() > 0)
    {
        this->InvokeAnimators(nAnimator::Shader, renderContext);
        shader->SetParams(this->shaderParams);
    }
    shader->SetParams(renderContext->GetShaderOverrides());
    return true;
}

//------------------------------------------------------------------------------
//  nSceneServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "scene/nsceneserver.h"
#include "kernel/nkernelserver.h"
#include "scene/nrendercontext.h"
#include "scene/nscenenode.h"

N_IMPLEMENT_CLASS(nSceneServer, "nroot")

N_IMPLEMENT_SINGLETON(nSceneServer)

nSceneServer::nSceneServer() :
    stackDepth(0),
    groupStack(MaxHierarchyDepth),
    groupArray(0, 16)
{
    N_SINGLETON_CONSTRUCT(nSceneServer);
    this->groupStack.Fill(0);
    this->groupArray.SetFlags(nArray<Group>::DoubleGrowth);
}

nSceneServer::~nSceneServer()
{
    N_SINGLETON_DESTRUCT(nSceneServer);
}

bool nSceneServer::BeginScene(const matrix44& /*viewMatrix*/)
{
    this->stackDepth = 0;
    this->groupStack.Fill(0);
    this->groupArray.Clear();
    return true;
}

void nSceneServer::Attach(nRenderContext* renderContext)
{
    n_assert(renderContext);
    nSceneNode* rootNode = renderContext->GetRootNode();
    n_assert(rootNode);
    renderContext->ClearFlag(nRenderContext::Occluded);
    rootNode->Attach(this, renderContext);
}

void nSceneServer::EndScene()
{
    n_assert(0 == this->stackDepth);
}

void nSceneServer::RenderScene()
{
}

void nSceneServer::PresentScene()
{
}

bool nSceneServer::BeginGroup(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    n_assert(sceneNode);
    n_assert(renderContext);
    n_assert(this->stackDepth < MaxHierarchyDepth);
    Group group;
    group.parentIndex = (0 == this->stackDepth) ? -1 : this->groupStack[this->stackDepth - 1];
    group.renderContext = renderContext;
    group.sceneNode = sceneNode;
    group.renderCount = 0;
    const int index = this->groupArray.Size();
    renderContext->SetSceneGroupIndex(index);
    this->groupArray.Append(group);
    this->groupStack[this->stackDepth++] = index;
    const matrix44& parentMatrix = (-1 == group.parentIndex) ? renderContext->GetTransform()
                                                             : this->groupArray[group.parentIndex].modelTransform;
    return sceneNode->RenderTransform(this, renderContext, parentMatrix);
}

void nSceneServer::EndGroup()
{
    n_assert(this->stackDepth > 0);
    this->stackDepth--;
}

void nSceneServer::SetModelTransform(const matrix44& m)
{
    n_assert2(this->groupArray.Size() > 0, "a model matrix belongs to the group begun last");
    this->groupArray.Back().modelTransform = m;
}

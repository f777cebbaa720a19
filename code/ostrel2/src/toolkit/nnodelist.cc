//------------------------------------------------------------------------------
//  nNodeList
//------------------------------------------------------------------------------
#include "toolkit/nnodelist.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "variable/nvariableserver.h"

// Keeps the preview list of scene entries. Each entry is a transform node under /usr/scene, paired
// at the same index with a render context that carries the time, one and wind variables. AddNode
// appends an entry, and an object file is then loaded into that last node; LoadObjectAtHardpoint
// also records the entry with its joint index. LoadLightStage adds a default entry that holds the
// light stage file. DestroyEntries tells every live node that its context is going away before it
// empties all arrays, and Clear also releases and recreates the scene root.
N_IMPLEMENT_SINGLETON_AS(nNodeList, 0 != nNodeList::Singleton)

namespace
{
const char* const UsrScenePath = "/usr/scene";
}

nNodeList::nNodeList() :
    refNodes(8, 8),
    renderContexts(8, 8),
    numElements(0),
    varHandle(nVariable::InvalidHandle),
    lightStageEnabled(true),
    numHardpointObjects(0),
    hardpointJoints(0, 8),
    hardpointNodes(0, 8)
{
    N_SINGLETON_CONSTRUCT(nNodeList);
    // The scene root is made first, so that every later AddNode can create its entry beneath it.
    this->refUsrScene = nKernelServer::Instance()->New("nscenenode", UsrScenePath);
    // the nodes that animate read "time"; the previews hold it still
    this->varHandle = nVariableServer::Instance()->GetVariableHandle("time");
}

nNodeList::~nNodeList()
{
    this->DestroyEntries();
    N_SINGLETON_DESTRUCT(nNodeList);
}

nTransformNode* nNodeList::GetNodeAt(int i) const
{
    // unsigned, so a negative index fails as well
    const uint index = uint(i);
    const uint numElements = uint(this->numElements);
    n_assert2(index < numElements, "an entry of the list");
    const nArray<nRef<nTransformNode>>& refNodes = this->refNodes;
    n_assert2(refNodes[index].isvalid(), "the entry's node was deleted behind the list");
    return refNodes[index].get();
}

nRenderContext& nNodeList::GetRenderContextAt(int index) const
{
    // Uses the same unsigned check as GetNodeAt: an index of -1 becomes a huge value and fails.
    n_assert2(uint(index) < uint(this->numElements), "an entry of the list");
    return this->renderContexts[index];
}

nTransformNode* nNodeList::GetHardpointNodeAt(int index) const
{
    n_assert2(uint(index) < uint(this->numHardpointObjects), "a hardpoint entry");
    return this->hardpointNodes[index].get_unsafe();
}

void nNodeList::AddNode(const nString& name)
{
    // Entries live directly below the scene root, so their names must differ; EntryName makes them
    // differ by appending the entry count.
    nString path(UsrScenePath);
    path.Append("/");
    path.Append(name);
    nTransformNode* node = static_cast<nTransformNode*>(nKernelServer::Instance()->New("ntransformnode", path.Get()));
    n_assert2(node->IsA("ntransformnode"), "/usr/scene holds only the list's entries");
    this->refNodes.Append(nRef<nTransformNode>(node));

    nRenderContext renderContext;
    renderContext.AddVariable(nVariable(this->varHandle, 0.5f));
    nVariableServer* varServer = nVariableServer::Instance();
    renderContext.AddVariable(nVariable(varServer->GetVariableHandle("one"), 1.0f));
    // four floats as the particle nodes read them
    const nFloat4 wind = {1.0f, 0.0f, 0.0f, 0.5f};
    renderContext.AddVariable(nVariable(varServer->GetVariableHandle("wind"), wind));
    renderContext.SetRootNode(node);
    // the nodes set up their data in the list's own copy
    this->renderContexts.Append(renderContext);
    node->RenderContextCreated(&this->renderContexts.Back());
    // The count rises only after the node has set up its context, and the new count is the index
    // the next entry will take, which EntryName reads.
    this->numElements++;
}

nString nNodeList::EntryName(const nString& objPath) const
{
    nString fileName = objPath.FileNamePart();
    fileName.StripExtension();
    nString name;
    // For example, "gfx/tree.n2" with three entries already listed gives "tree.3", the index the
    // new entry is about to take.
    name.Format("%s.%d", fileName.Get(), this->numElements);
    return name;
}

void nNodeList::LoadIntoLastNode(const nString& objPath)
{
    // Assumes AddNode has just run; with no entries the index is -1, and GetNodeAt asserts.
    const int index = this->numElements - 1;
    nTransformNode* node = this->GetNodeAt(index);
    nKernelServer* ks = nKernelServer::Instance();
    // The working directory is set to the entry node, so the loaded script creates its objects
    // beneath it; PopCwd then restores the caller's directory.
    ks->PushCwd(this->refUsrScene.get());
    ks->SetCwd(node);
    ks->Load(objPath.Get());
    ks->PopCwd();
    // the loaded children set up their data for the entry's context too
    node->RenderContextCreated(&this->renderContexts[index]);
    nTimeServer::Instance()->ResetTime();
}

void nNodeList::LoadObject(const nString& objPath)
{
    n_assert2(!objPath.IsEmpty(), "an object file to load");
    // Adding and loading are two steps so that LoadObjectAtHardpoint can share both and then
    // record the entry.
    this->AddNode(this->EntryName(objPath));
    this->LoadIntoLastNode(objPath);
}

void nNodeList::LoadObjectAtHardpoint(const nString& objPath, int jointIndex)
{
    n_assert2(!objPath.IsEmpty(), "an object file to load");
    this->AddNode(this->EntryName(objPath));
    this->LoadIntoLastNode(objPath);
    this->hardpointJoints.Append(jointIndex);
    // The hardpoint arrays hold their own copy of the entry's reference, index-parallel to
    // hardpointJoints. They are counted by numHardpointObjects, not by numElements.
    this->hardpointNodes.Append(this->refNodes.Back());
    this->numHardpointObjects++;
}

void nNodeList::LoadLightStage()
{
    // The default entry is added even when the stage is disabled or unset, so the entry count is
    // the same either way.
    this->AddNode("default");
    if (!this->lightStageEnabled)
    {
        return;
    }
    if (this->lightStageFile.IsEmpty())
    {
        n_log_print("WARNING: No light stage set.");
        return;
    }
    nKernelServer* ks = nKernelServer::Instance();
    nString path(UsrScenePath);
    path.Append("/default");
    // Looks up the path AddNode built for "default"; if that object is gone, the stage is skipped
    // without a message.
    nRoot* stage = ks->Lookup(path.Get());
    if (stage)
    {
        ks->PushCwd(stage);
        ks->Load(this->lightStageFile.Get());
        ks->PopCwd();
    }
}

void nNodeList::DestroyEntries()
{
    for (int i = 0; i < this->numElements; i++)
    {
        // A node released elsewhere leaves an invalid reference, and it is skipped, since there is
        // no node to tell.
        if (this->refNodes[i].isvalid())
        {
            this->refNodes[i]->RenderContextDestroyed(&this->renderContexts[i]);
        }
    }
    this->numElements = 0;
    // The contexts are cleared only after every node has been told, because the pointers handed to
    // the nodes point into this array.
    this->renderContexts.Clear();
    this->refNodes.Clear();
    this->hardpointJoints.Clear();
    this->hardpointNodes.Clear();
    this->numHardpointObjects = 0;
}

void nNodeList::Clear()
{
    this->DestroyEntries();
    if (this->refUsrScene.isvalid())
    {
        this->refUsrScene->Release();
    }
    // A new root is made only when the reference no longer holds one after the release, which is
    // also the case if it was invalid to begin with.
    if (!this->refUsrScene.isvalid())
    {
        this->refUsrScene = nKernelServer::Instance()->New("nscenenode", UsrScenePath);
    }
    n_assert2(this->refUsrScene.isvalid(), "a scene root for the next entries");
}

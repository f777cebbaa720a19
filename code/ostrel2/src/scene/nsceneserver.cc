//------------------------------------------------------------------------------
//  nSceneServer: open and close, the frame brackets, groups, splitting and
//  sorting.
//------------------------------------------------------------------------------
#include "scene/nsceneserver.h"
#include "file/nfileserver2.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nocclusionquery.h"
#include "kernel/nkernelserver.h"
#include "scene/nabstractcameranode.h"
#include "scene/nmaterialnode.h"
#include "scene/nrendercontext.h"
#include "scene/nscenenode.h"
#include "shadow2/nshadowserver2.h"

#include <algorithm>

N_IMPLEMENT_CLASS_CMDS(nSceneServer, "nroot")

N_IMPLEMENT_SINGLETON(nSceneServer)

nSceneServer::nSceneServer() :
    isOpen(false),
    inBeginScene(false),
    gfxServerInBeginScene(false),
    obeyLightLinks(false),
    clipPlaneFencing(true),
    renderDebug(false),
    occlusionQuery(true),
    guiEnabled(true),
    renderCameras(true),
    renderSection("default"),
    ffpLightsSet(false),
    groupOverflow(false),
    groupOverflowReported(false),
    stackDepth(0),
    lightNodeClass(nullptr),
    reqReflectClass(nullptr),
    reqRefractClass(nullptr),
    groupStack(MaxHierarchyDepth),
    groupArray(0, 16),
    rootArray(0, 16),
    lightArray(0, 16),
    shadowLightArray(0, 16),
    shadowArray(0, 16),
    cameraArray(0, 16),
    shapeBucket(NUMBUCKETS),
    sortKeys(0, 1024),
    clipPlaneScratch(0, MaxLightClipPlanes),
    cameraRenderContext(nullptr),
    cameraDistance(1.0e8f),
    occlusionQueryObject(nullptr),
    numInstanceGroups(0),
    numInstances(0),
    numOccluded(0),
    numNotOccluded(0)
{
    // Each growable array doubles its capacity when full, and every shader bucket reserves 1024
    // group slots up front. The three classes looked up at the end are what SplitNodes, the light
    // functions and HasReflectionCameras test nodes against with IsA(), so a missing registration
    // stops here instead of failing later.
    N_SINGLETON_CONSTRUCT(nSceneServer);
    this->groupStack.Fill(0);
    this->groupArray.SetFlags(nArray<Group>::DoubleGrowth);
    this->rootArray.SetFlags(nArray<ushort>::DoubleGrowth);
    this->lightArray.SetFlags(nArray<LightInfo>::DoubleGrowth);
    this->shadowLightArray.SetFlags(nArray<LightInfo>::DoubleGrowth);
    this->shadowArray.SetFlags(nArray<ushort>::DoubleGrowth);
    this->sortKeys.SetFlags(nArray<SortKey>::DoubleGrowth);
    for (int i = 0; i < NUMBUCKETS; i++)
    {
        this->shapeBucket[i].Reallocate(0, 1024);
    }

    this->profFrame.Initialize("profSceneFrame");
    this->profAttach.Initialize("profSceneAttach");
    this->profValidateResources.Initialize("profSceneValidateResources");
    this->profSplitNodes.Initialize("profSceneSplitNodes");
    this->profComputeScissors.Initialize("profSceneComputeScissors");
    this->profSortNodes.Initialize("profSceneSortNodes");
    this->profRenderShadow.Initialize("profSceneRenderShadow");
    this->profOcclusion.Initialize("profSceneOcclusion");
    this->profRenderPath.Initialize("profSceneRenderPath");
    this->profRenderCameras.Initialize("profSceneRenderCameras");

    this->watchNumInstanceGroups.Initialize("watchSceneNumInstanceGroups", nArg::Int);
    this->watchNumInstances.Initialize("watchSceneNumInstances", nArg::Int);
    this->watchNumOccluded.Initialize("watchSceneNumOccluded", nArg::Int);
    this->watchNumNotOccluded.Initialize("watchSceneNumNotOccluded", nArg::Int);
    this->watchGfxNumPrimitives.Initialize("watchGfxNumPrimitives", nArg::Int);
    this->watchGfxDrawCalls.Initialize("watchGfxDrawCalls", nArg::Int);
    this->watchGfxFPS.Initialize("watchGfxFPS", nArg::Float);

    this->lightNodeClass = kernelServer->FindClass("nlightnode");
    this->reqReflectClass = kernelServer->FindClass("nreflectioncameranode");
    this->reqRefractClass = kernelServer->FindClass("nclippingcameranode");
    n_assert2(this->lightNodeClass, "the light node class is registered");
    n_assert(this->reqReflectClass);
    n_assert(this->reqRefractClass);
}

// The frame must be finished before destruction. The occlusion query is released here too, for the
// case where Close() was never called.
nSceneServer::~nSceneServer()
{
    n_assert(!this->inBeginScene);
    if (this->occlusionQueryObject)
    {
        this->occlusionQueryObject->Release();
        this->occlusionQueryObject = nullptr;
    }
    N_SINGLETON_DESTRUCT(nSceneServer);
}

// bucketIndex is not range-checked. Each entry is an index into groupArray, in the order SortNodes
// left it.
const nArray<ushort>& nSceneServer::GetBucket(int bucketIndex) const
{
    return this->shapeBucket[bucketIndex];
}

// Callers ask only after HasCamera() or for groups already in cameraArray, so a failed cast means
// a node reports a camera but is not an nAbstractCameraNode.
nAbstractCameraNode* nSceneServer::CameraNode(nSceneNode* node)
{
    nAbstractCameraNode* camera = dynamic_cast<nAbstractCameraNode*>(node);
    n_assert2(camera, "a node with a camera is a camera node");
    return camera;
}

// Nodes that are not material nodes get -1, and SplitNodes puts them in no bucket.
int nSceneServer::GetShaderBucketIndex(nSceneNode* node)
{
    nMaterialNode* material = dynamic_cast<nMaterialNode*>(node);
    return material ? material->GetShaderIndex() : -1;
}

// Increments the frame counter and copies the new value into its watcher, so the watcher always
// shows the running count.
void nSceneServer::Count(int& counter, nWatched& watcher)
{
    counter++;
    watcher = counter;
}

//------------------------------------------------------------------------------
//  Open and close
//------------------------------------------------------------------------------

bool nSceneServer::Open()
{
    // The order is: read the render path XML, point the "shaders" assign at its shader path, open
    // the display only if the application has not opened it already, open the shadow server, then
    // open the render path. The XML is closed on every path out, and the occlusion query is
    // created only after everything else succeeded.
    n_assert(!this->isOpen);
    if (!this->renderPath.OpenXml())
    {
        n_fatal_error("nSceneServer could not open render path file '%s'!", this->renderPath.GetFilename().Get());
    }
    nFileServer2::Instance()->SetAssign("shaders", this->renderPath.GetShaderPath());

    nGfxServer2* gfx = nGfxServer2::Instance();
    // the application may have opened the window already
    if (!gfx->IsDisplayOpen() && !gfx->OpenDisplay())
    {
        this->renderPath.CloseXml();
        return false;
    }
    nShadowServer2::Instance()->Open();
    if (!this->renderPath.Open())
    {
        this->renderPath.CloseXml();
        return false;
    }
    this->renderPath.CloseXml();
    this->occlusionQueryObject = gfx->NewOcclusionQuery();
    this->isOpen = true;
    return true;
}

void nSceneServer::Close()
{
    // Releases in reverse order of Open(). The display is closed whenever it is open, whoever
    // opened it.
    n_assert(this->isOpen);
    n_assert(this->occlusionQueryObject);
    this->occlusionQueryObject->Release();
    this->occlusionQueryObject = nullptr;
    this->renderPath.Close();
    nShadowServer2::Instance()->Close();
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (gfx->IsDisplayOpen())
    {
        gfx->CloseDisplay();
    }
    this->isOpen = false;
}

//------------------------------------------------------------------------------
//  The frame
//------------------------------------------------------------------------------

bool nSceneServer::BeginScene(const matrix44& viewer)
{
    // nothing to draw with before Open(): the caller skips the frame
    if (!this->isOpen)
    {
        return false;
    }
    // Starts the frame and attach profilers, which EndScene and PresentScene stop. Everything
    // Attach() builds is reset here, including the once-per-frame overflow report. The view matrix
    // is the inverse of the viewer's world matrix. The result of the graphics server's
    // BeginFrame() decides whether the caller may attach.
    n_assert(!this->inBeginScene);
    this->profFrame.Start();
    this->profAttach.Start();

    this->stackDepth = 0;
    this->groupStack.Fill(0);
    this->groupArray.Clear();
    this->rootArray.Clear();
    this->groupOverflow = false;
    this->groupOverflowReported = false;

    nGfxServer2* gfx = nGfxServer2::Instance();
    matrix44 view = viewer;
    view.InvertAffine();
    gfx->SetTransform(nGfxServer2::View, view);

    this->numInstanceGroups = 0;
    this->numInstances = 0;
    this->numOccluded = 0;
    this->numNotOccluded = 0;
    this->watchNumInstanceGroups = 0;
    this->watchNumInstances = 0;
    this->watchNumOccluded = 0;
    this->watchNumNotOccluded = 0;

    this->inBeginScene = gfx->BeginFrame();
    return this->inBeginScene;
}

// Attaching walks the context's node tree, and each BeginGroup in that tree appends one group.
// firstGroup remembers where this context's groups start, so an overflow can roll all of them
// back.
void nSceneServer::Attach(nRenderContext* renderContext)
{
    n_assert(renderContext);
    nSceneNode* rootNode = renderContext->GetRootNode();
    n_assert(rootNode);
    renderContext->ClearFlag(nRenderContext::Occluded);

    const int firstGroup = this->groupArray.Size();
    // A frame that already holds MaxGroups groups skips the tree walk entirely. BeginGroup can
    // also raise the flag partway through the walk.
    this->groupOverflow = (firstGroup >= MaxGroups);
    if (!this->groupOverflow)
    {
        rootNode->Attach(this, renderContext);
    }
    if (this->groupOverflow)
    {
        // a context is attached whole or not at all
        while (this->groupArray.Size() > firstGroup)
        {
            // Removing from the back restores groupArray to its size before this context. The
            // context gets index -1, and the flag is cleared so the next Attach starts clean.
            this->groupArray.Erase(this->groupArray.Size() - 1);
        }
        renderContext->SetSceneGroupIndex(-1);
        if (!this->groupOverflowReported)
        {
            n_log_print("nSceneServer::Attach(): more than %d groups in one frame, further render contexts are "
                        "not attached!\n",
                        int(MaxGroups));
            this->groupOverflowReported = true;
        }
        this->groupOverflow = false;
        return;
    }
    // a tree without a transform node opens no group and has no root group
    if (this->groupArray.Size() > firstGroup)
    {
        // rootArray holds the index of the first group of each attached tree. That index fits a
        // ushort, like every group index stored in the other arrays.
        this->rootArray.Append(ushort(firstGroup));
    }
}

// Returns whether the caller should go on into this group. The group's index goes on the stack so
// that nested groups find their parent, and the context learns its own index. The node's
// RenderTransform() gets the parent's matrix: the context transform at the top level, otherwise
// the parent group's model matrix.
bool nSceneServer::BeginGroup(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    n_assert(sceneNode);
    n_assert(renderContext);
    n_assert2(this->stackDepth < MaxHierarchyDepth, "node hierarchies are at most 64 groups deep");
    if (this->groupOverflow || (this->groupArray.Size() >= MaxGroups))
    {
        // keeps the stack balanced; Attach() drops what the context opened
        this->groupOverflow = true;
        // Pushing -1 keeps EndGroup's pop matched with this call, even though no group was made.
        this->groupStack[this->stackDepth++] = -1;
        return false;
    }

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

// Only pops the stack. The group itself stays in groupArray for the rest of the frame.
void nSceneServer::EndGroup()
{
    n_assert(this->stackDepth > 0);
    this->stackDepth--;
}

// Writes to the last group appended, so it must be called before any further BeginGroup, normally
// from within RenderTransform().
void nSceneServer::SetModelTransform(const matrix44& m)
{
    n_assert2(this->groupArray.Size() > 0, "a model matrix belongs to the group begun last");
    this->groupArray.Back().modelTransform = m;
}

// Only closes the attach phase. The graphics frame opened in BeginScene stays open until
// PresentScene.
void nSceneServer::EndScene()
{
    n_assert2(0 == this->stackDepth, "every group begun is ended");
    this->inBeginScene = false;
    this->profAttach.Stop();
}

// The steps run in a fixed order. Splitting fills the buckets, light and camera arrays that the
// later steps read. Scissors need the light array. Sorting reorders buckets already filled.
// Cameras render before the main section. Every bucketed group's renderCount is zeroed before the
// render path walk.
void nSceneServer::RenderScene()
{
    n_assert2(this->isOpen, "the scene server is open");
    this->SplitNodes();
    this->ValidateNodeResources();
    this->ComputeLightScissorsAndClipPlanes();
    this->SortNodes();
    if (this->renderCameras)
    {
        this->RenderCameras();
    }
    for (int b = 0; b < NUMBUCKETS; b++)
    {
        const nArray<ushort>& bucket = this->shapeBucket[b];
        for (int i = 0; i < bucket.Size(); i++)
        {
            this->groupArray[bucket[i]].renderCount = 0;
        }
    }

    this->profRenderPath.Start();
    const int sectionIndex = this->renderPath.FindSectionIndex(this->renderSection);
    n_assert2(-1 != sectionIndex, "the render path has the section the scene server renders");
    this->RenderSection(this->renderPath.GetSection(sectionIndex));
    this->profRenderPath.Stop();

    // The result decides whether PresentScene draws debug output and text and presents.
    this->gfxServerInBeginScene = nGfxServer2::Instance()->BeginScene();
}

// EndFrame and the frame profiler stop run every frame, even when the graphics BeginScene failed.
void nSceneServer::PresentScene()
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (this->gfxServerInBeginScene)
    {
        if (this->renderDebug)
        {
            this->DrawLightScissors();
            this->RenderDebug();
        }
        gfx->DrawTextBuffer();
        gfx->EndScene();
        gfx->PresentScene();
        this->gfxServerInBeginScene = false;
    }
    gfx->EndFrame();
    this->profFrame.Stop();
}

//------------------------------------------------------------------------------
//  Splitting, resources, sorting
//------------------------------------------------------------------------------

void nSceneServer::SplitNodes()
{
    // No reflection surface is chosen yet, and the starting distance is large enough for any real
    // candidate to beat. All per-frame lists are emptied, because every group is sorted into them
    // again below.
    this->profSplitNodes.Start();
    this->cameraRenderContext = nullptr;
    this->cameraDistance = 999999.875f;
    for (int b = 0; b < NUMBUCKETS; b++)
    {
        this->shapeBucket[b].Clear();
    }
    this->lightArray.Clear();
    this->shadowLightArray.Clear();
    this->shadowArray.Clear();
    this->cameraArray.Clear();

    const int numGroups = this->groupArray.Size();
    for (int i = 0; i < numGroups; i++)
    {
        Group& group = this->groupArray[i];
        n_assert(group.sceneNode);
        nSceneNode* node = group.sceneNode;
        nRenderContext* renderContext = group.renderContext;

        if (node->HasGeometry() && renderContext->GetFlag(nRenderContext::ShapeVisible))
        {
            // Every reflecting shape first gets complexity 0. Only a shape that wins the camera
            // choice gets 1. Winning also empties cameraArray, so cameras collected for a context
            // that lost do not remain.
            if (this->HasReflectionCameras(node))
            {
                renderContext->GetShaderOverrides().SetArg(nShaderState::RenderComplexity, nShaderArg(0));
                if (this->ChooseCameraRenderContext(group))
                {
                    this->cameraArray.Clear();
                    renderContext->GetShaderOverrides().SetArg(nShaderState::RenderComplexity, nShaderArg(1));
                }
            }
            if (!node->AreResourcesValid())
            {
                node->LoadResources();
            }
            const int bucketIndex = GetShaderBucketIndex(node);
            if (bucketIndex >= 0)
            {
                n_assert2((bucketIndex >= 0) && (bucketIndex < NUMBUCKETS),
                          "geometry uses one of the first 64 shaders of the render path");
                // Groups whose shader index is 0 to 63 are bucketed by that index. Negative
                // indices were skipped just above.
                this->shapeBucket[bucketIndex].Append(ushort(i));
            }
        }
        if (node->HasLight())
        {
            n_assert(node->IsA(this->lightNodeClass));
            // The context records where its light sits in lightArray. The scissor, mask and
            // clip-plane count start empty and are filled by ComputeLightScissorsAndClipPlanes and
            // ComputeShadowLights.
            renderContext->SetSceneLightIndex(this->lightArray.Size());
            LightInfo& lightInfo = this->lightArray.PushBack(LightInfo());
            lightInfo.groupIndex = ushort(i);
            lightInfo.scissorRect = rectangle(0.0f, 0.0f, 0.0f, 0.0f);
            lightInfo.shadowLightMask = vector4(0.0f, 0.0f, 0.0f, 0.0f);
            lightInfo.numClipPlanes = 0;
        }
        if (node->HasShadow() && renderContext->GetFlag(nRenderContext::ShadowVisible))
        {
            this->shadowArray.Append(ushort(i));
        }
        // Cameras are collected only from the currently chosen camera context. Among them, the
        // first camera met for a given render path section wins, and later ones with the same
        // section are dropped.
        if (node->HasCamera() && (renderContext == this->cameraRenderContext))
        {
            // one camera per render path section
            const nString& section = CameraNode(node)->GetRenderPathSection();
            bool known = false;
            for (int c = 0; c < this->cameraArray.Size(); c++)
            {
                nSceneNode* other = this->groupArray[this->cameraArray[c]].sceneNode;
                if (CameraNode(other)->GetRenderPathSection() == section)
                {
                    known = true;
                    break;
                }
            }
            if (!known)
            {
                this->cameraArray.Append(ushort(i));
            }
        }
    }
    this->profSplitNodes.Stop();
}

void nSceneServer::ValidateNodeResources()
{
    this->profValidateResources.Start();
    // Camera nodes are loaded first. The pass over all groups then finds them already valid and
    // also loads lights, shadows and any remaining geometry.
    for (int i = 0; i < this->cameraArray.Size(); i++)
    {
        nSceneNode* node = this->groupArray[this->cameraArray[i]].sceneNode;
        if (!node->AreResourcesValid())
        {
            node->LoadResources();
        }
    }
    for (int i = 0; i < this->groupArray.Size(); i++)
    {
        nSceneNode* node = this->groupArray[i].sceneNode;
        if (!node->AreResourcesValid())
        {
            node->LoadResources();
        }
    }
    this->profValidateResources.Stop();
}

void nSceneServer::ComputeLightScissorsAndClipPlanes()
{
    this->profComputeScissors.Start();
    // Each light gets its screen rectangle and its clip planes, one after the other.
    for (int i = 0; i < this->lightArray.Size(); i++)
    {
        LightInfo& lightInfo = this->lightArray[i];
        this->ComputeLightScissors(lightInfo);
        this->ComputeLightClipPlanes(lightInfo);
    }
    this->profComputeScissors.Stop();
}

// Four keys, each consulted only when the ones before it are equal. First ascending render
// priority. Then node address, which keeps groups of the same node next to each other. Then larger
// squared distance first, so for example 9 sorts before 4. Then attach order. Since no two groups
// share an index, no two keys compare equal.
bool nSceneServer::SortKeyLess(const SortKey& a, const SortKey& b)
{
    // a strict total order: priority, node, farther first, attach order
    if (a.renderPri != b.renderPri)
    {
        return a.renderPri < b.renderPri;
    }
    if (a.sceneNode != b.sceneNode)
    {
        return std::less<const nSceneNode*>()(a.sceneNode, b.sceneNode);
    }
    if (a.distSquared != b.distSquared)
    {
        return a.distSquared > b.distSquared;
    }
    return a.groupIndex < b.groupIndex;
}

void nSceneServer::SortNodes()
{
    this->profSortNodes.Start();
    // The viewer position comes from the translation of the inverse view. The distance keys are
    // squared distances to it.
    this->sortViewerPos = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).Translation();
    for (int b = 0; b < NUMBUCKETS; b++)
    {
        nArray<ushort>& bucket = this->shapeBucket[b];
        const int num = bucket.Size();
        // Buckets with fewer than two entries are already in order. sortKeys is reused for each
        // bucket, and the sorted group indices are written back in place.
        if (num < 2)
        {
            continue;
        }
        this->sortKeys.Clear();
        for (int i = 0; i < num; i++)
        {
            const Group& group = this->groupArray[bucket[i]];
            SortKey& key = this->sortKeys.PushBack(SortKey());
            key.renderPri = group.sceneNode->GetRenderPri();
            key.sceneNode = group.sceneNode;
            key.distSquared = (group.modelTransform.Translation() - this->sortViewerPos).LenSquared();
            key.groupIndex = bucket[i];
        }
        std::sort(this->sortKeys.Begin(), this->sortKeys.End(), SortKeyLess);
        for (int i = 0; i < num; i++)
        {
            bucket[i] = this->sortKeys[i].groupIndex;
        }
    }
    this->profSortNodes.Stop();
}

//------------------------------------------------------------------------------
//  nSceneServer: the occlusion pass. It tests a slightly enlarged box of
//  every attached context against the depth buffer drawn so far and marks
//  the hidden ones Occluded, so that later passes (and the shadow lights)
//  skip them for the rest of the frame.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "gfx2/nocclusionquery.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"

void nSceneServer::RunOcclusionPass()
{
    this->profOcclusion.Start();
    n_assert(this->occlusionQueryObject);
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (!this->occlusionQuery || !gfx->BeginScene())
    {
        this->profOcclusion.Stop();
        return;
    }
    gfx->SetHint(nGfxServer2::MvpOnly);
    nOcclusionQuery* query = this->occlusionQueryObject;
    query->Begin();
    const vector3 viewerPos = gfx->GetTransform(nGfxServer2::InvView).Translation();
    for (int i = 0; i < this->rootArray.Size(); i++)
    {
        Group& group = this->groupArray[this->rootArray[i]];
        if (group.renderContext->GetFlag(nRenderContext::DoOcclusionQuery))
        {
            this->OcclusionTest(group, viewerPos);
        }
    }
    query->End();

    const int numQueries = query->GetNumQueries();
    for (int i = 0; i < numQueries; i++)
    {
        Group* group = static_cast<Group*>(query->GetUserData(i));
        if (query->GetOcclusionStatus(i))
        {
            group->renderContext->SetFlag(nRenderContext::Occluded);
            Count(this->numOccluded, this->watchNumOccluded);
        }
        else
        {
            Count(this->numNotOccluded, this->watchNumNotOccluded);
        }
    }
    query->Clear();
    gfx->ClearHint(nGfxServer2::MvpOnly);
    gfx->EndScene();
    this->profOcclusion.Stop();
}

void nSceneServer::OcclusionTest(Group& group, const vector3& viewerPos)
{
    nSceneNode* sceneNode = group.sceneNode;
    n_assert(sceneNode);
    nRenderContext* renderContext = group.renderContext;
    renderContext->ClearFlag(nRenderContext::Occluded);

    // a directional light lights everything from anywhere
    nLightNode* lightNode = dynamic_cast<nLightNode*>(sceneNode);
    if (lightNode && (nLight::Directional == lightNode->GetType()))
    {
        return;
    }
    const bbox3& globalBox = renderContext->GetGlobalBox();
    const vector3 extents = globalBox.Extents();
    if ((extents.x < 0.001f) || (extents.y < 0.001f) || (extents.z < 0.001f))
    {
        return;
    }
    const vector3 center = globalBox.Center();
    // never hide what the viewer stands in
    const bbox3 viewerBox(center, extents * 1.2f);
    if ((viewerPos.x > viewerBox.minCorner.x) && (viewerPos.x <= viewerBox.maxCorner.x) &&
        (viewerPos.y > viewerBox.minCorner.y) && (viewerPos.y <= viewerBox.maxCorner.y) &&
        (viewerPos.z > viewerBox.minCorner.z) && (viewerPos.z <= viewerBox.maxCorner.z))
    {
        return;
    }
    const bbox3 queryBox(center, extents * 1.1f);
    this->occlusionQueryObject->AddShape(nGfxServer2::Box, queryBox.ToMatrix44(), &group);
}

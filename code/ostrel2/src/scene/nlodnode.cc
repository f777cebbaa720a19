//------------------------------------------------------------------------------
//  nLodNode
//------------------------------------------------------------------------------
#include "scene/nlodnode.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/nrendercontext.h"

N_IMPLEMENT_CLASS_CMDS(nLodNode, "ntransformnode")

namespace
{
/// the first threshold a node without any gets
const float FirstThreshold = 100.0f;
}

// Default distances of plus or minus 5000 leave out only far instances, since a measured distance
// is never negative and so always above -5000.
nLodNode::nLodNode() :
    thresholds(0, 16),
    minDistance(-5000.0f),
    maxDistance(5000.0f),
    transformNodeClass(nKernelServer::Instance()->FindClass("ntransformnode"))
{
    // The class is looked up once here and reused by CollectLevels on every attach.
    n_assert2(this->transformNodeClass, "the transform node class is registered before the LOD node");
}

nLodNode::~nLodNode()
{
}

int nLodNode::AppendThreshold(float distance)
{
    this->thresholds.Append(distance);
    // Returns the count after the append, which is the new threshold's index plus one.
    return this->thresholds.Size();
}

float nLodNode::GetThreshold(int index) const
{
    // No bounds check here; the script command checks the index itself.
    return this->thresholds[index];
}

void nLodNode::CollectLevels(nArray<nTransformNode*>& levels) const
{
    // Levels are the transform-node children in child-list order, so the first such child is level
    // 0.
    for (nRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        if (child->IsA(this->transformNodeClass))
        {
            levels.Append(static_cast<nTransformNode*>(child));
        }
    }
}

void nLodNode::Attach(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    if (!this->GetActive())
    {
        return;
    }
    const vector3 viewer = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).Translation();
    const float dist = vector3::Distance(viewer, renderContext->GetTransform().Translation());
    // Both bounds are exclusive: a distance equal to either one attaches nothing.
    if (!((this->minDistance < dist) && (dist < this->maxDistance)))
    {
        return;
    }

    nArray<nTransformNode*> levels(8, 8);
    this->CollectLevels(levels);
    const int numLevels = levels.Size();
    // Missing thresholds are added to the node itself and stay, so SaveCmds writes them too; e.g.
    // four levels and none set give 100, 200 and 400.
    if (this->thresholds.Empty())
    {
        this->thresholds.Append(FirstThreshold);
    }
    while (this->thresholds.Size() < numLevels - 1)
    {
        this->thresholds.Append(2.0f * this->thresholds.Back());
    }

    // no hysteresis: every level whose threshold is reached overrides
    int selected = 0;
    // Level k is used once dist reaches threshold k-1; with 100, 200, 400 a distance of 250
    // selects level 2 and 50 selects level 0.
    for (int k = 1; k < numLevels; k++)
    {
        if (dist >= this->thresholds[k - 1])
        {
            selected = k;
        }
    }
    // Only the chosen level is attached; a node without levels attaches nothing, though it still
    // gains the first threshold.
    if (numLevels > 0)
    {
        levels[selected]->Attach(sceneServer, renderContext);
    }
}

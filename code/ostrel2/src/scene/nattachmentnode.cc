//------------------------------------------------------------------------------
//  nAttachmentNode
//------------------------------------------------------------------------------
#include "scene/nattachmentnode.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/nanimator.h"
#include "scene/nsceneserver.h"

#include <cstring>

N_IMPLEMENT_CLASS_CMDS(nAttachmentNode, "ntransformnode")

nAttachmentNode::nAttachmentNode() :
    jointUpdate(false),
    jointSet(false),
    jointIndex(0)
{
}

nAttachmentNode::~nAttachmentNode()
{
}

void nAttachmentNode::SetJointByName(const char* /*name*/)
{
}

void nAttachmentNode::SetJointByIndex(int index)
{
    nRoot* parent = this->GetParent();
    if (parent && (0 == strcmp(parent->GetClass()->GetName(), "nskinshapenode")))
    {
        this->jointIndex = index;
        this->jointSet = true;
    }
    else
    {
        n_log_print("Error: nAttachmentNode can only function if it is parented by an nSkinShapeNode\n");
    }
}

void nAttachmentNode::UpdateFinalTransform()
{
    if (!this->jointSet)
    {
        this->finalMatrix = this->transform.GetMatrix();
    }
    else if (this->jointUpdate)
    {
        // placeholder until its subsystem is built: the joint's matrix comes
        // from the parent skin shape node's skeleton
        this->finalMatrix = this->transform.GetMatrix();
        this->jointUpdate = false;
    }
}

bool nAttachmentNode::RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                                      const matrix44& parentMatrix)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    this->InvokeAnimators(nAnimator::Transform, renderContext);
    this->UpdateFinalTransform();
    matrix44 m = this->finalMatrix;
    if (this->GetLockViewer())
    {
        m.SetTranslation(nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).Translation());
    }
    sceneServer->SetModelTransform(m * parentMatrix);
    this->jointUpdate = true;
    return true;
}

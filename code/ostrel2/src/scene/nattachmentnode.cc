//------------------------------------------------------------------------------
//  nAttachmentNode
//------------------------------------------------------------------------------
#include "scene/nattachmentnode.h"
#include "character/ncharskeleton.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/nanimator.h"
#include "scene/nsceneserver.h"
#include "scene/nskinshapenode.h"

#include <cstring>

N_IMPLEMENT_CLASS_CMDS(nAttachmentNode, "ntransformnode")

nAttachmentNode::nAttachmentNode() :
    jointUpdate(false),
    jointSet(false),
    jointIndex(0),
    jointReported(false)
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
    // The exact registered class name is compared, so only a parent whose class is named
    // nskinshapenode is accepted.
    if (parent && (0 == strcmp(parent->GetClass()->GetName(), "nskinshapenode")))
    {
        this->jointIndex = index;
        this->jointSet = true;
        // Clearing the report flag lets an out-of-range new index be logged once more.
        this->jointReported = false;
    }
    else
    {
        n_log_print("Error: nAttachmentNode can only function if it is parented by an nSkinShapeNode\n");
    }
}

const nCharJoint* nAttachmentNode::FindJoint()
{
    // the parent was a skin shape node when the joint was chosen
    nSkinShapeNode* parent = dynamic_cast<nSkinShapeNode*>(this->GetParent());
    const nCharSkeleton* skeleton = parent ? parent->GetCharSkeleton() : nullptr;
    if (!skeleton)
    {
        return nullptr;
    }
    // For example index 30 on a skeleton of 25 joints is refused, and the message is logged only
    // on the first refusal.
    if ((this->jointIndex < 0) || (this->jointIndex >= skeleton->GetNumJoints()))
    {
        if (!this->jointReported)
        {
            n_log_print("nAttachmentNode: '%s' follows joint %d, its character has %d joints\n",
                        this->GetFullName().Get(), this->jointIndex, skeleton->GetNumJoints());
            this->jointReported = true;
        }
        return nullptr;
    }
    return &skeleton->GetJointAt(this->jointIndex);
}

void nAttachmentNode::UpdateFinalTransform()
{
    if (!this->jointSet)
    {
        // With no joint chosen the node uses only its own transform, recomputed on each call.
        this->finalMatrix = this->transform.GetMatrix();
    }
    else if (this->jointUpdate)
    {
        // The joint is read only when jointUpdate is set; when no joint is found finalMatrix keeps
        // the value from the last call.
        const nCharJoint* joint = this->FindJoint();
        if (joint)
        {
            // The node's own transform is applied within the joint's world matrix, so the
            // attachment follows the joint.
            this->finalMatrix = this->transform.GetMatrix() * joint->GetWorldScaledMatrix();
        }
        // The flag is cleared here and set again at the end of RenderTransform, so each render
        // reads the joint at most once.
        this->jointUpdate = false;
    }
}

bool nAttachmentNode::RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                                      const matrix44& parentMatrix)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    // Transform animators run before the matrix is built, so their changes take effect in this
    // same call.
    this->InvokeAnimators(nAnimator::Transform, renderContext);
    this->UpdateFinalTransform();
    matrix44 m = this->finalMatrix;
    // When the viewer is locked, the translation is replaced by the camera position taken from the
    // inverse view transform, and rotation and scale stay.
    if (this->GetLockViewer())
    {
        m.SetTranslation(nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).Translation());
    }
    // The parent's matrix is applied after the node's own matrix to give the model transform.
    sceneServer->SetModelTransform(m * parentMatrix);
    // This arms the joint read for the next call to UpdateFinalTransform.
    this->jointUpdate = true;
    return true;
}

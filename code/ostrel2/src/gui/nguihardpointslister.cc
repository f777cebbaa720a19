//------------------------------------------------------------------------------
//  nGuiHardpointsLister
//------------------------------------------------------------------------------
#include "gui/nguihardpointslister.h"
#include "scene/nskinanimator.h"
#include "toolkit/nnodelist.h"

// Lists every joint of every skin animator found below the preview scene nodes, one text line per
// joint, and maps a selected line back to its animator and joint index. ReadHardpoints rebuilds
// the text and the two parallel arrays together, so line i, lineAnimators[i] and lineJoints[i]
// describe the same joint. The rebuild runs on show, and on any frame while dirty is set.
// GetSelectedHardpoint depends on that shared order.
N_IMPLEMENT_CLASS(nGuiHardpointsLister, "nguitextview")

nGuiHardpointsLister::nGuiHardpointsLister() : dirty(true), lineAnimators(0, 16), lineJoints(0, 16)
{
}

nGuiHardpointsLister::~nGuiHardpointsLister()
{
}

bool nGuiHardpointsLister::GetSelectedHardpoint(nSkinAnimator*& animator, int& jointIndex) const
{
    const int i = this->selectionIndex;
    // The selection may be -1, or may be left past the end after a reread shortened the list; both
    // cases return false and leave the out parameters unchanged.
    if ((i < 0) || (i >= this->lineAnimators.Size()))
    {
        return false;
    }
    animator = this->lineAnimators[i];
    jointIndex = this->lineJoints[i];
    return true;
}

void nGuiHardpointsLister::ListJointsBelow(nRoot* node)
{
    // The walk is depth first and also enters an animator's own children, so a nested animator's
    // joints come after its parent's joints.
    for (nRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        if (child->IsA("nskinanimator"))
        {
            nSkinAnimator* animator = static_cast<nSkinAnimator*>(child);
            const int numJoints = animator->GetNumJoints();
            for (int j = 0; j < numJoints; j++)
            {
                // Only the joint name is used; GetJoint fills the other outputs and they are
                // dropped.
                int parent = 0;
                vector3 translate;
                quaternion rotate;
                vector3 scale;
                nString name;
                animator->GetJoint(j, parent, translate, rotate, scale, name);
                this->AppendLine(name.Get());
                this->lineAnimators.Append(animator);
                this->lineJoints.Append(j);
            }
        }
        this->ListJointsBelow(child);
    }
}

void nGuiHardpointsLister::ReadHardpoints()
{
    // The text and both arrays start empty together, so the indices that ListJointsBelow appends
    // stay in step.
    this->BeginAppend();
    this->lineAnimators.Clear();
    this->lineJoints.Clear();
    // a program without preview scenes has no hardpoints
    if (nNodeList* nodeList = nNodeList::InstanceOrNull())
    {
        for (int i = 0; i < nodeList->GetCount(); i++)
        {
            this->ListJointsBelow(nodeList->GetNodeAt(i));
        }
    }
    else
    {
        n_log_print("nGuiHardpointsLister: no node list, no hardpoints\n");
    }
    // The slider and the scroll offset are reset after the rebuild because the number of lines may
    // have changed.
    this->UpdateSlider();
    this->lineOffset = 0;
    this->dirty = false;
}

void nGuiHardpointsLister::OnShow()
{
    this->ReadHardpoints();
    nGuiTextView::OnShow();
}

void nGuiHardpointsLister::OnFrame()
{
    if (this->dirty)
    {
        this->ReadHardpoints();
    }
    nGuiTextView::OnFrame();
}

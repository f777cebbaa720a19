#ifndef N_GUIHARDPOINTSLISTER_H
#define N_GUIHARDPOINTSLISTER_H
//------------------------------------------------------------------------------
//  nGuiHardpointsLister: a text view listing the joints (hardpoints) of
//  every skin animator in the node list's preview scenes, one joint per
//  line: the scenes in list order, each walked depth first, each skin
//  animator's joints in joint order.
//
//  The list is read when the lister is shown; it keeps plain pointers to
//  the skin animators, so it must be shown again after the scenes change.
//  A program without a node list (no previews) lists nothing.
//------------------------------------------------------------------------------
#include "gui/nguitextview.h"
#include "util/narray.h"

class nRoot;
class nSkinAnimator;

class nGuiHardpointsLister : public nGuiTextView
{
public:
    nGuiHardpointsLister();

    void OnShow() override;
    void OnFrame() override;

    /// false without lines or without a selected line; else the selected
    /// line's skin animator and joint index
    bool GetSelectedHardpoint(nSkinAnimator*& animator, int& jointIndex) const;
    /// reads the joints into the lines now
    void ReadHardpoints();

protected:
    ~nGuiHardpointsLister() override;

    /// a line per joint of every skin animator below the node
    void ListJointsBelow(nRoot* node);

    bool dirty;
    nArray<nSkinAnimator*> lineAnimators;
    nArray<int> lineJoints;
};

#endif

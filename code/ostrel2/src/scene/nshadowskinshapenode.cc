//------------------------------------------------------------------------------
//  nShadowSkinShapeNode (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "scene/nshadowskinshapenode.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nShadowSkinShapeNode, "ntransformnode")

nShadowSkinShapeNode::nShadowSkinShapeNode() :
    charSkeleton(nullptr)
{
}

nShadowSkinShapeNode::~nShadowSkinShapeNode()
{
}

void nShadowSkinShapeNode::SetCharSkeleton(const nCharSkeleton* skeleton)
{
    n_assert2(skeleton, "charSkeleton");
    this->charSkeleton = skeleton;
}

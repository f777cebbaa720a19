#ifndef N_SHADOWSKINSHAPENODE_H
#define N_SHADOWSKINSHAPENODE_H
//------------------------------------------------------------------------------
//  nShadowSkinShapeNode: casts the shadow of a skinned character, posed by
//  the skin animator that poses the visible character.
//
//  Placeholder until its subsystem is built: a transform node that keeps
//  the skeleton its skin animator hands it; no caster, commands or shadow.
//------------------------------------------------------------------------------
#include "scene/ntransformnode.h"

class nCharSkeleton;

class nShadowSkinShapeNode : public nTransformNode
{
public:
    nShadowSkinShapeNode();

    /// the posed skeleton; set by the skin animator every frame
    void SetCharSkeleton(const nCharSkeleton* charSkeleton);
    const nCharSkeleton* GetCharSkeleton() const { return this->charSkeleton; }

protected:
    ~nShadowSkinShapeNode() override;

    const nCharSkeleton* charSkeleton;
};

#endif

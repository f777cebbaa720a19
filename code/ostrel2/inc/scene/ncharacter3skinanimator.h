#ifndef N_CHARACTER3SKINANIMATOR_H
#define N_CHARACTER3SKINANIMATOR_H
//------------------------------------------------------------------------------
//  nCharacter3SkinAnimator: the skin animator of a character assembled from
//  its folder (nCharacter3Node, whose direct child it is; the node's name
//  N names the character).
//
//  Every animation file of "anims:characters/N/animations" is one clip,
//  named after the file; the files are merged, in listing order, into one
//  combined animation "N_c3anim" shared by every animator of the character,
//  so clip i plays group i. Every file of "anims:characters/N/variations"
//  is a variation: the skeleton posed by it at 30 s gives each joint a
//  scale, which the character set's chosen variation multiplies onto the
//  animated scale. The skeleton itself still comes from the persisted
//  commands; clips persisted with the animator are replaced.
//------------------------------------------------------------------------------
#include "character/ncharjoint.h"
#include "scene/nskinanimator.h"
#include "util/nfixedarray.h"

class nCombinedAnimation;

class nCharacter3SkinAnimator : public nSkinAnimator
{
public:
    nCharacter3SkinAnimator();

    /// clips, the combined animation and the variations
    bool LoadResources() override;
    /// gives back the combined animation and every file still held
    void UnloadResources() override;
    /// the skin animator's posing, with the variation of the set and
    /// without the enabled flag
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;
    /// a new nCharacter3Set
    nCharacterSet* CreateCharacterSet() override;
    void ReleaseCharacterSet(nRenderContext* renderContext) override;

    const nArray<nString>& GetVariationNames() const { return this->variationNames; }
    const nArray<nString>& GetAnimationNames() const { return this->animationNames; }
    /// the variation of the set at the last Animate(), -1 for none
    int GetCurrentVariation() const { return this->currentVariation; }

protected:
    ~nCharacter3SkinAnimator() override;

    void ReportMissingClip(const nString& clipName) override;
    /// the animation files of a folder in listing order: their names, and
    /// loaded animations of their own
    void LoadAnimations(const nString& dirName, nArray<nString>& names, nArray<nRef<nAnimation>>& anims);
    /// the skeleton's joints posed by the variation's clip 0 at 30 s
    void PoseVariation(nAnimation* variation, nFixedArray<nCharJoint>& joints);
    /// every reference still held is released
    void ReleaseAnimations(nArray<nRef<nAnimation>>& anims);

    nRef<nCombinedAnimation> combinedAnimation;
    nArray<nRef<nAnimation>> variationAnims;
    nArray<nRef<nAnimation>> animationAnims;
    nArray<nString> animationNames;
    nArray<nString> variationNames;
    nArray<nFixedArray<nCharJoint>> variationJoints;
    int currentVariation;
};

#endif

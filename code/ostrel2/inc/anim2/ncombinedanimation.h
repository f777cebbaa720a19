#ifndef N_COMBINEDANIMATION_H
#define N_COMBINEDANIMATION_H
//------------------------------------------------------------------------------
//  nCombinedAnimation: an animation assembled from loaded memory animations
//  by appending their groups and key pools, so one resource holds all clips
//  of a character. Group i of the result samples exactly like the i-th
//  group of the sources taken in the order they were added.
//
//  Use: ClearAnimations(), AddAnimation() per source, Combine(), Load().
//  The result holds copies of everything, so the sources may go after
//  Combine(); the references to them then simply become empty.
//------------------------------------------------------------------------------
#include "anim2/nmemoryanimation.h"
#include "kernel/nref.h"
#include "util/narray.h"

class nCombinedAnimation : public nMemoryAnimation
{
public:
    nCombinedAnimation();

    /// forget every source
    void ClearAnimations();
    /// append a source; it must be loaded when Combine() runs
    void AddAnimation(nMemoryAnimation* anim);
    int GetNumAnimations() const { return this->animations.Size(); }
    /// the source added at the index; null once it was destroyed
    nMemoryAnimation* GetAnimationAt(int i) const { return this->animations[i].get_unsafe(); }
    /// rebuild groups, curves and keys from the sources, then print the
    /// group statistics
    void Combine();

protected:
    ~nCombinedAnimation() override;

    /// there is no file: marks the combined data Valid
    bool LoadResource() override;
    /// empties the groups; the keys stay until the next Combine()
    void UnloadResource() override;

private:
    nArray<nRef<nMemoryAnimation>> animations;
};

#endif

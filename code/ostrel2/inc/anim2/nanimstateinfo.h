#ifndef N_ANIMSTATEINFO_H
#define N_ANIMSTATEINFO_H
//------------------------------------------------------------------------------
//  nAnimStateInfo: what a character plays: clips with their blend weights,
//  the cross-fade from the state before, the time the state began and an
//  offset added to the time spent in it to give the clip time.
//
//  Use: BeginClips(n), SetClip() for every slot, EndClips().
//------------------------------------------------------------------------------
#include "anim2/nanimclip.h"
#include "util/narray.h"

class nAnimStateInfo
{
public:
    nAnimStateInfo();

    /// replaces the clips by n empty clips of weight 0
    void BeginClips(int num);
    /// Stores a copy of the clip and its weight (0 .. 1) in a slot. Every
    /// clip of a state must have the curve count of the clip in slot 0.
    void SetClip(int index, const nAnimClip& clip, float weight);
    void EndClips() {}
    int GetNumClips() const { return this->clips.Size(); }
    nAnimClip& GetClipAt(int index) const { return this->clips[index]; }
    float GetClipWeightAt(int index) const { return this->clipWeights[index]; }
    /// the sum of the clip weights
    float GetWeightSum() const;

    /// seconds of cross-fade from the previous state; 0 means none
    void SetFadeInTime(float t) { this->fadeInTime = t; }
    float GetFadeInTime() const { return this->fadeInTime; }
    /// the time the state became active
    void SetStateStarted(float t) { this->stateStarted = t; }
    float GetStateStarted() const { return this->stateStarted; }
    /// added to the time spent in the state
    void SetStateOffset(float t) { this->stateOffset = t; }
    float GetStateOffset() const { return this->stateOffset; }

private:
    nArray<nAnimClip> clips;
    nArray<float> clipWeights;
    float fadeInTime;
    float stateStarted;
    float stateOffset;
};

#endif

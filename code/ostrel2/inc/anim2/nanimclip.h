#ifndef N_ANIMCLIP_H
#define N_ANIMCLIP_H
//------------------------------------------------------------------------------
//  nAnimClip: one named clip of a character: the animation group that holds
//  its curves (translation, rotation and scale of joint 0, then of joint 1,
//  ...) and its animation event tracks. Copied by value, tracks and events
//  included.
//------------------------------------------------------------------------------
#include "anim2/nanimeventtrack.h"
#include "util/nfixedarray.h"
#include "util/nstring.h"

class nAnimClip
{
public:
    nAnimClip() : groupIndex(0), numCurves(0) {}
    nAnimClip(const nString& name, int groupIndex, int numCurves) :
        name(name), groupIndex(groupIndex), numCurves(numCurves)
    {
    }

    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    void SetGroupIndex(int i) { this->groupIndex = i; }
    int GetGroupIndex() const { return this->groupIndex; }
    /// always 3 x the skeleton's joint count
    void SetNumCurves(int n) { this->numCurves = n; }
    int GetNumCurves() const { return this->numCurves; }

    /// replaces the tracks by n empty tracks
    void SetNumAnimEventTracks(int n) { this->animEventTracks.SetSize(n); }
    int GetNumAnimEventTracks() const { return this->animEventTracks.Size(); }
    nAnimEventTrack& GetAnimEventTrackAt(int i) const { return this->animEventTracks[i]; }

private:
    nString name;
    int groupIndex;
    int numCurves;
    nFixedArray<nAnimEventTrack> animEventTracks;
};

#endif

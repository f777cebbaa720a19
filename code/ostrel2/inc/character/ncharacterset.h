#ifndef N_CHARACTERSET_H
#define N_CHARACTERSET_H
//------------------------------------------------------------------------------
//  nCharacterSet: the clip request the game side hands to a skin animator
//  for one render context: which clips to play with which weights, and how
//  long to cross-fade into them. The requester fills it and marks it
//  dirty; the skin animator applies it once and clears the flag.
//------------------------------------------------------------------------------
#include "kernel/nrefcounted.h"
#include "util/narray.h"
#include "util/nstring.h"

class nCharacterSet : public nRefCounted
{
public:
    nCharacterSet();

    /// no clips requested
    void ClearClips();
    /// Requests a clip by name with a weight; the skin animator divides the
    /// weights by their sum. A negative or not finite weight is refused with
    /// a message.
    bool AddClip(const nString& clipName, float weight);
    int GetNumClips() const { return this->clipNames.Size(); }
    const nString& GetClipNameAt(int index) const { return this->clipNames[index]; }
    float GetClipWeightAt(int index) const { return this->clipWeights[index]; }

    /// seconds of cross-fade into the state built from this request
    void SetFadeInTime(float t) { this->fadeInTime = t; }
    float GetFadeInTime() const { return this->fadeInTime; }

    /// the request changed and has not been applied yet
    void SetDirty(bool b) { this->dirty = b; }
    bool IsDirty() const { return this->dirty; }

protected:
    ~nCharacterSet() override;

private:
    bool dirty;
    float fadeInTime;
    nArray<nString> clipNames;
    nArray<float> clipWeights;
};

#endif

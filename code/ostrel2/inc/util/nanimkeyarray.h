#ifndef N_ANIMKEYARRAY_H
#define N_ANIMKEYARRAY_H
//------------------------------------------------------------------------------
//  nAnimKeyArray: keys of one animated value, in the order they were added
//  (never sorted; the first is meant to be at 0 s, times rising), sampled
//  at a time under a loop type.
//
//  Sample() scans from the first key and allocates nothing: the arrays are
//  short and sampled every frame. Keys that break the ordering still sample
//  inside the array, just not meaningfully.
//------------------------------------------------------------------------------
#include "util/nanimkey.h"
#include "util/nanimlooptype.h"
#include "util/narray.h"

#include <cmath>

template <class TYPE>
class nAnimKeyArray : public nArray<nAnimKey<TYPE>>
{
public:
    nAnimKeyArray() {}
    nAnimKeyArray(int initialSize, int growSize) : nArray<nAnimKey<TYPE>>(initialSize, growSize) {}

    /// whether Sample() produces values: 2 keys or more, the last after 0 s
    bool CanSample() const { return (this->Size() >= 2) && (this->Back().GetTime() > 0.0f); }
    /// Fills out with the value and the (wrapped or clamped) time. False,
    /// and out untouched, with fewer than 2 keys or a last key at 0 s or
    /// before.
    bool Sample(float time, nAnimLoopType::Type loopType, nAnimKey<TYPE>& out) const;
};

template <class TYPE>
bool nAnimKeyArray<TYPE>::Sample(float time, nAnimLoopType::Type loopType, nAnimKey<TYPE>& out) const
{
    if (!this->CanSample())
    {
        return false;
    }
    const int num = this->Size();
    const nAnimKey<TYPE>* keys = &(*this)[0];
    const float maxTime = keys[num - 1].GetTime();
    float t = time;
    if (nAnimLoopType::Loop == loopType)
    {
        t = t - std::floor(t / maxTime) * maxTime;
    }
    if (t < keys[0].GetTime())
    {
        t = keys[0].GetTime();
    }
    else if (t >= maxTime)
    {
        // just short of the end, so clamping never reaches the last key
        t = maxTime - 0.001f;
    }

    // the first key after t; keys out of order may leave none or the first
    int i = 1;
    while ((i < num) && !(keys[i].GetTime() > t))
    {
        i++;
    }
    if (i >= num)
    {
        i = num - 1;
    }
    const float t0 = keys[i - 1].GetTime();
    const float span = keys[i].GetTime() - t0;
    float l = (span > 0.0f) ? ((t - t0) / span) : 0.0f;
    // only badly ordered keys (or a NaN time) put l outside 0..1
    if (!(l >= 0.0f))
    {
        l = 0.0f;
    }
    else if (l > 1.0f)
    {
        l = 1.0f;
    }
    out.Interpolate(keys[i - 1], keys[i], l);
    out.SetTime(t);
    return true;
}

#endif

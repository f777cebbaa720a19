//------------------------------------------------------------------------------
//  nAnimation
//------------------------------------------------------------------------------
#include "anim2/nanimation.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

N_IMPLEMENT_CLASS(nAnimation, "nresource")

namespace
{
/// frame numbers beyond this are clamped before they become integers: far
/// past any real clip, well inside the 64-bit range of the truncation
const float MaxFrame = 1.0e9f;
}

//------------------------------------------------------------------------------
nAnimation::Curve::Curve() : ipolType(None), firstKeyIndex(-1), isAnimated(1)
{
}

nAnimation::Curve::IpolType nAnimation::Curve::StringToIpolType(const char* str)
{
    n_assert(str);
    if (0 == strcmp(str, "none"))
    {
        return None;
    }
    if (0 == strcmp(str, "step"))
    {
        return Step;
    }
    if (0 == strcmp(str, "quat"))
    {
        return Quat;
    }
    return Linear;
}

//------------------------------------------------------------------------------
nAnimation::Group::Group() :
    startKey(0), numKeys(0), keyStride(0), keyTime(0.0f), loopType(Repeat), fadeInFrames(0.0f)
{
}

nAnimation::Group::LoopType nAnimation::Group::StringToLoopType(const char* str)
{
    n_assert(str);
    return (0 == strcmp(str, "repeat")) ? Repeat : Clamp;
}

void nAnimation::Group::SetNumCurves(int n)
{
    this->curveArray.SetSize(n);
}

void nAnimation::Group::TimeToIndex(float time, int& keyIndex0, int& keyIndex1, float& inbetween) const
{
    if (this->numKeys < 1 || !(this->keyTime > 0.0f))
    {
        // nothing to index: every curve of such a group is collapsed
        keyIndex0 = 0;
        keyIndex1 = 0;
        inbetween = 0.0f;
        return;
    }
    float frame = time / this->keyTime;
    if (std::isnan(frame))
    {
        frame = 0.0f;
    }
    frame = n_clamp(frame, -MaxFrame, MaxFrame);
    const int64_t i = int64_t(frame);
    int64_t i0 = i - this->startKey;
    int64_t i1 = i0 + 1;
    inbetween = n_clamp(frame - float(i), 0.0f, 1.0f);
    if (Repeat == this->loopType)
    {
        i0 %= this->numKeys;
        i1 %= this->numKeys;
        i0 += (i0 < 0) ? this->numKeys : 0;
        i1 += (i1 < 0) ? this->numKeys : 0;
    }
    else
    {
        i0 = n_clamp<int64_t>(i0, 0, this->numKeys - 1);
        i1 = n_clamp<int64_t>(i1, 0, this->numKeys - 1);
    }
    keyIndex0 = int(i0 * this->keyStride);
    keyIndex1 = int(i1 * this->keyStride);
}

bool nAnimation::Group::IsInbetween(float t, float s, float e) const
{
    if (Repeat == this->loopType)
    {
        const float duration = this->GetDuration();
        // a group without duration has nothing to wrap into
        if (duration > 0.0f)
        {
            s = std::fmod(s, duration);
            e = std::fmod(e, duration);
        }
        if (!(s < e))
        {
            // the interval runs over the end of the clip into its start
            return (t >= s) || (t <= e);
        }
    }
    return (s <= t) && (t <= e);
}

//------------------------------------------------------------------------------
nAnimation::nAnimation()
{
}

nAnimation::~nAnimation()
{
    if (this->IsLoaded())
    {
        // a subclass has unloaded itself already; what is left is ours
        this->Unload();
        this->SetState(Unloaded);
    }
    this->groupArray.Delete();
}

void nAnimation::UnloadResource()
{
    for (int i = 0; i < this->groupArray.Size(); i++)
    {
        this->groupArray[i].SetNumCurves(0);
    }
    this->groupArray.SetSize(0);
}

void nAnimation::SetNumGroups(int n)
{
    this->groupArray.SetSize(n);
}

void nAnimation::SampleCurves(float /*time*/, int /*groupIndex*/, int /*firstCurve*/, int /*numCurves*/,
                              vector4* /*out*/)
{
}

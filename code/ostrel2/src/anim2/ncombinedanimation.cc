//------------------------------------------------------------------------------
//  nCombinedAnimation
//------------------------------------------------------------------------------
#include "anim2/ncombinedanimation.h"
#include "kernel/nkernelserver.h"

#include <climits>
#include <cstdint>

// Derives from nmemoryanimation: its groups and keys are filled only by Combine(), from the
// sources.
N_IMPLEMENT_CLASS(nCombinedAnimation, "nmemoryanimation")

namespace
{
/// a duration in whole seconds, the fraction dropped
int WholeSeconds(float duration)
{
    // The duration is compared as a double so that INT_MAX compares exactly; 2.9 becomes 2, and
    // anything at or above INT_MAX, infinity included, becomes INT_MAX.
    const double d = duration;
    return (d >= double(INT_MAX)) ? INT_MAX : int(d);
}
}

nCombinedAnimation::nCombinedAnimation() : animations(0, 16)
{
}

nCombinedAnimation::~nCombinedAnimation()
{
    this->animations.Clear();
}

void nCombinedAnimation::ClearAnimations()
{
    this->animations.Clear();
}

void nCombinedAnimation::AddAnimation(nMemoryAnimation* anim)
{
    n_assert(anim);
    // No check for duplicates: an animation added twice is held twice, and its groups and keys are
    // combined twice.
    this->animations.Append(nRef<nMemoryAnimation>(anim));
}

bool nCombinedAnimation::LoadResource()
{
    // Nothing is read on load: the resource becomes Valid at once.
    this->SetState(Valid);
    return true;
}

void nCombinedAnimation::UnloadResource()
{
    // An animation that is already unloaded is left alone, so a second unload does not clear the
    // groups again.
    if (!this->IsUnloaded())
    {
        nAnimation::UnloadResource();
        this->SetState(Unloaded);
    }
}

//------------------------------------------------------------------------------
//  Groups are appended in source order; every source's keys follow the
//  keys of the sources before it, so its curves' first key indices move up
//  by the number of those keys.
//------------------------------------------------------------------------------
void nCombinedAnimation::Combine()
{
    // The totals are summed in 64 bits so that many large sources cannot overflow before the check
    // against INT_MAX.
    int64_t numGroups = 0;
    int64_t numKeys = 0;
    for (int i = 0; i < this->animations.Size(); i++)
    {
        const nMemoryAnimation* src = this->animations[i].get();
        n_assert2(src->IsLoaded(), "only loaded animations can be combined");
        numGroups += src->GetNumGroups();
        numKeys += src->GetNumKeys();
    }
    n_assert2(numGroups <= INT_MAX && numKeys <= INT_MAX, "the combined key pool must stay indexable by int");
    this->SetNumGroups(int(numGroups));
    this->SetNumKeys(int(numKeys));

    // keyBase is the index of the current source's first key in the combined pool; for sources of
    // 10 and 6 keys, the second source's keys land at 10 to 15.
    int keyBase = 0;
    int dstGroupIndex = 0;
    for (int i = 0; i < this->animations.Size(); i++)
    {
        const nMemoryAnimation* src = this->animations[i].get();
        for (int g = 0; g < src->GetNumGroups(); g++)
        {
            const nAnimation::Group& srcGroup = src->GetGroupAt(g);
            nAnimation::Group& dstGroup = this->GetGroupAt(dstGroupIndex++);
            // Start key, stride, key time and loop type are copied unchanged; only the curves'
            // first key indices move with keyBase.
            dstGroup.SetStartKey(srcGroup.GetStartKey());
            dstGroup.SetNumKeys(srcGroup.GetNumKeys());
            dstGroup.SetKeyStride(srcGroup.GetKeyStride());
            dstGroup.SetKeyTime(srcGroup.GetKeyTime());
            dstGroup.SetLoopType(srcGroup.GetLoopType());
            dstGroup.SetNumCurves(srcGroup.GetNumCurves());
            for (int c = 0; c < srcGroup.GetNumCurves(); c++)
            {
                const nAnimation::Curve& srcCurve = srcGroup.GetCurveAt(c);
                nAnimation::Curve& dstCurve = dstGroup.GetCurveAt(c);
                dstCurve.SetIpolType(srcCurve.GetIpolType());
                dstCurve.SetConstValue(srcCurve.GetConstValue());
                dstCurve.SetIsAnimated(srcCurve.IsAnimated());
                const int first = srcCurve.GetFirstKeyIndex();
                // -1 marks a curve without keys and stays -1; in the example above, a first key
                // index of 3 in the second source becomes 13.
                dstCurve.SetFirstKeyIndex(-1 == first ? -1 : first + keyBase);
            }
        }
        for (int k = 0; k < src->GetNumKeys(); k++)
        {
            this->KeyAt(keyBase + k) = src->GetKeyAt(k);
        }
        keyBase += src->GetNumKeys();
    }
    // Called once every group and key has been copied into the combined pool.
    this->SetTimeZeroValues();

    n_log_print("Combined Animation Stats : %i Groups\n", this->GetNumGroups());
    for (int g = 0; g < this->GetNumGroups(); g++)
    {
        const nAnimation::Group& group = this->GetGroupAt(g);
        n_log_print("Group %i : Duration = %i, NumKeys = %i, StartKey = %i\n", g, WholeSeconds(group.GetDuration()),
                    group.GetNumKeys(), group.GetStartKey());
    }
}

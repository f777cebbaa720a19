//------------------------------------------------------------------------------
//  nAnimStateInfo
//------------------------------------------------------------------------------
#include "anim2/nanimstateinfo.h"
#include "kernel/ntypes.h"

nAnimStateInfo::nAnimStateInfo() :
    clips(0, 4),
    clipWeights(0, 4),
    fadeInTime(0.0f),
    stateStarted(0.0f),
    stateOffset(0.0f)
{
}

void nAnimStateInfo::BeginClips(int num)
{
    n_assert2(num >= 0, "a state holds no clips or some");
    // Earlier clips and weights are dropped; the state then holds num default clips, each weighted
    // 0, for SetClip() to fill.
    this->clips.Clear();
    this->clipWeights.Clear();
    for (int i = 0; i < num; i++)
    {
        this->clips.Append(nAnimClip());
        this->clipWeights.Append(0.0f);
    }
}

void nAnimStateInfo::SetClip(int index, const nAnimClip& clip, float weight)
{
    n_assert(index >= 0);
    n_assert(weight >= 0.0f && weight <= 1.0f);
    // Clip 0 sets the curve count every later clip must match; while clip 0 has no curves, as a
    // default clip from BeginClips(), any clip is accepted.
    const int firstCurves = this->clips[0].GetNumCurves();
    if (firstCurves > 0 && firstCurves != clip.GetNumCurves())
    {
        n_fatal_error("Only Clips with identical number of curves can be active at one time.");
    }
    this->clips[index] = clip;
    this->clipWeights[index] = weight;
}

// The weights are summed as given and never scaled to 1: two clips of weight 0.7 give 1.4.
float nAnimStateInfo::GetWeightSum() const
{
    float sum = 0.0f;
    for (int i = 0; i < this->clipWeights.Size(); i++)
    {
        sum += this->clipWeights[i];
    }
    return sum;
}

//------------------------------------------------------------------------------
//  Animation sampling: one frame of a character of 60 joints, i.e. 180
//  curves (a linear translation, a quaternion rotation and a linear scale
//  per joint) sampled at one time, as the character evaluation does for
//  every visible character every frame.
//
//  Beside it runs a plain loop of our own over the same keys in an array:
//  the frame index and blend factor, then a lerp or a slerp per curve as
//  plain arrays of the curves' kinds and first keys say.
//  "ratio" is the animation's CPU time over the loop's.
//------------------------------------------------------------------------------
#include "support/characterscene.h"

#include "anim2/nmemoryanimation.h"
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"
#include "support/sidebyside.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using characterscene::NumCurves;
using characterscene::NumFrames;

/// the clip's keys, frame after frame, and each curve's kind and first key
/// in plain arrays, sampled the plain way
struct PlainClip
{
    explicit PlainClip(const nMemoryAnimation* anim) : keys(size_t(anim->GetNumKeys()))
    {
        for (int k = 0; k < anim->GetNumKeys(); k++)
        {
            this->keys[size_t(k)] = anim->GetKeyAt(k);
        }
        const nAnimation::Group& group = anim->GetGroupAt(0);
        for (int c = 0; c < NumCurves; c++)
        {
            this->quat[c] = group.GetCurveAt(c).GetIpolType() == nAnimation::Curve::Quat;
            this->first[c] = group.GetCurveAt(c).GetFirstKeyIndex();
        }
    }

    void Sample(float time, vector4* out) const
    {
        const float frame = time / 0.04f;
        const int whole = int(frame);
        const float t = frame - float(whole);
        const int k0 = (whole % NumFrames) * NumCurves;
        const int k1 = ((whole + 1) % NumFrames) * NumCurves;
        const vector4* keys = this->keys.data();
        for (int c = 0; c < NumCurves; c++)
        {
            const vector4& a = keys[this->first[c] + k0];
            const vector4& b = keys[this->first[c] + k1];
            out[c] = this->quat[c] ? characterscene::PlainSlerp(a, b, t) : a + (b - a) * t;
        }
    }

    std::vector<vector4> keys;
    bool quat[NumCurves];
    int first[NumCurves];
};
}

static void BM_Sample180Curves(benchmark::State& state)
{
    nKernelServer ks;
    ks.AddPackage(Ostrel2Package);
    nMemoryAnimation* anim = static_cast<nMemoryAnimation*>(ks.New("nmemoryanimation", "/clip"));
    const std::string text = characterscene::Clips(1);
    nString detail;
    if (nMemoryAnimation::Parsed != anim->ParseOanim2(text.c_str(), int(text.size()), detail))
    {
        state.SkipWithError(detail.Get());
        return;
    }
    vector4 out[NumCurves];
    float time = 0.0f;
    for (auto _ : state)
    {
        anim->SampleCurves(time, 0, 0, NumCurves, out);
        benchmark::DoNotOptimize(out);
        // a new time every frame, between keys most of the time
        time += 0.0173f;
    }
    state.SetItemsProcessed(state.iterations() * NumCurves);

    const PlainClip plain(anim);
    float projectTime = 0.0f;
    float plainTime = 0.0f;
    sidebyside::Report(
        state,
        [&] {
            anim->SampleCurves(projectTime, 0, 0, NumCurves, out);
            benchmark::DoNotOptimize(out);
            projectTime += 0.0173f;
        },
        [&] {
            plain.Sample(plainTime, out);
            benchmark::DoNotOptimize(out);
            plainTime += 0.0173f;
        },
        2000);
}
BENCHMARK(BM_Sample180Curves);

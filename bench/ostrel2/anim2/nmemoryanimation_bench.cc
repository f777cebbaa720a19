//------------------------------------------------------------------------------
//  Animation sampling: one frame of a character of 60 joints, i.e. 180
//  curves (a linear translation, a quaternion rotation and a linear scale
//  per joint) sampled at one time, as the character evaluation does for
//  every visible character every frame.
//------------------------------------------------------------------------------
#include "support/characterscene.h"

#include "anim2/nmemoryanimation.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using characterscene::NumCurves;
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
}
BENCHMARK(BM_Sample180Curves);

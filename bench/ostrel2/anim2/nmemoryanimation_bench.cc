//------------------------------------------------------------------------------
//  Animation sampling: one frame of a character of 60 joints, i.e. 180
//  curves (a linear translation, a quaternion rotation and a linear scale
//  per joint) sampled at one time, as the character evaluation does for
//  every visible character every frame.
//------------------------------------------------------------------------------
#include "anim2/nmemoryanimation.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "mathlib/nmath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace
{
const int NumJoints = 60;
const int NumCurves = 3 * NumJoints;
const int NumFrames = 100;

/// one repeating group of 100 frames of 1/25 s, keys interleaved by frame
std::string CharacterClip()
{
    std::string text = "type oanim2\nnumgroups 1\nnumkeys " + std::to_string(NumCurves * NumFrames) + "\n";
    text += "group " + std::to_string(NumCurves) + " 0 " + std::to_string(NumFrames) + " " +
            std::to_string(NumCurves) + " 0.04 0 repeat\n";
    for (int c = 0; c < NumCurves; c++)
    {
        text += std::string("curve ") + ((c % 3 == 1) ? "quat " : "linear ") + std::to_string(c) + " 1 0 0 0 0\n";
    }
    char line[128];
    for (int f = 0; f < NumFrames; f++)
    {
        for (int c = 0; c < NumCurves; c++)
        {
            const float a = n_deg2rad(float(f * 7 + c));
            if (c % 3 == 1)
            {
                snprintf(line, sizeof(line), "key 0 %f 0 %f\n", std::sin(a * 0.5f), std::cos(a * 0.5f));
            }
            else
            {
                snprintf(line, sizeof(line), "key %f %f %f 0\n", std::sin(a), float(f), 1.0f);
            }
            text += line;
        }
    }
    return text;
}
}

static void BM_Sample180Curves(benchmark::State& state)
{
    nKernelServer ks;
    ks.AddPackage(Ostrel2Package);
    nMemoryAnimation* anim = static_cast<nMemoryAnimation*>(ks.New("nmemoryanimation", "/clip"));
    const std::string text = CharacterClip();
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

//------------------------------------------------------------------------------
//  Character evaluation of a 60-joint character, once per frame as a
//  visible character is: the skeleton alone with every joint moved, and the
//  whole evaluation blending two or three clips of 100 frames (a
//  translation, a rotation and a scale curve per joint, all animated).
//------------------------------------------------------------------------------
#include "anim2/nanimstateinfo.h"
#include "anim2/nmemoryanimation.h"
#include "character/ncharacter2.h"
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
const int NumClips = 3;

/// a chain of joints, each one unit along y from its parent and turned a little
void DefineSkeleton(nCharSkeleton& skeleton)
{
    skeleton.BeginJoints(NumJoints);
    for (int j = 0; j < NumJoints; j++)
    {
        quaternion q;
        q.SetAxisAngle(vector3(0, 0, 1), n_deg2rad(float(j % 7)));
        // a tree: every joint hangs from the one half its index
        skeleton.SetJoint(j, j == 0 ? -1 : j / 2, vector3(0, 1, 0), q, vector3(1, 1, 1), "joint");
    }
    skeleton.EndJoints();
}

/// one repeating group of 100 frames of 1/25 s per clip, keys interleaved
std::string Clips()
{
    std::string text = "type oanim2\nnumgroups " + std::to_string(NumClips) + "\nnumkeys " +
                       std::to_string(NumClips * NumCurves * NumFrames) + "\n";
    char line[128];
    for (int g = 0; g < NumClips; g++)
    {
        text += "group " + std::to_string(NumCurves) + " 0 " + std::to_string(NumFrames) + " " +
                std::to_string(NumCurves) + " 0.04 0 repeat\n";
        for (int c = 0; c < NumCurves; c++)
        {
            const int first = g * NumCurves * NumFrames + c;
            text += std::string("curve ") + ((c % 3 == 1) ? "quat " : "linear ") + std::to_string(first) +
                    " 1 0 0 0 0\n";
        }
    }
    for (int g = 0; g < NumClips; g++)
    {
        for (int f = 0; f < NumFrames; f++)
        {
            for (int c = 0; c < NumCurves; c++)
            {
                const float a = n_deg2rad(float(f * 7 + c + 40 * g));
                if (c % 3 == 1)
                {
                    snprintf(line, sizeof(line), "key 0 %f 0 %f\n", std::sin(a * 0.5f), std::cos(a * 0.5f));
                }
                else if (c % 3 == 0)
                {
                    snprintf(line, sizeof(line), "key %f 1 0 0\n", 0.1f * std::sin(a));
                }
                else
                {
                    snprintf(line, sizeof(line), "key 1 %f 1 0\n", 1.0f + 0.1f * std::sin(a));
                }
                text += line;
            }
        }
    }
    return text;
}
}

static void BM_EvaluateSkeleton60Joints(benchmark::State& state)
{
    nCharSkeleton skeleton;
    DefineSkeleton(skeleton);
    float angle = 0.0f;
    for (auto _ : state)
    {
        // every joint moved, as the character evaluation does every frame
        for (int j = 0; j < NumJoints; j++)
        {
            nCharJoint& joint = skeleton.GetJointAt(j);
            quaternion q;
            q.SetAxisAngle(vector3(0, 0, 1), angle + float(j));
            joint.SetTranslation(vector3(0, 1, 0));
            joint.SetRotation(q);
            joint.SetScale(vector3(1, 1, 1));
        }
        skeleton.Evaluate();
        benchmark::DoNotOptimize(skeleton.GetJointAt(NumJoints - 1).GetSkinMatrix());
        angle += 0.01f;
    }
    state.SetItemsProcessed(state.iterations() * NumJoints);
}
BENCHMARK(BM_EvaluateSkeleton60Joints);

static void BM_EvaluateCharacterBlend(benchmark::State& state)
{
    const int numClips = int(state.range(0));
    nKernelServer ks;
    ks.AddPackage(Ostrel2Package);
    nMemoryAnimation* anim = static_cast<nMemoryAnimation*>(ks.New("nmemoryanimation", "/clips"));
    const std::string text = Clips();
    nString detail;
    if (nMemoryAnimation::Parsed != anim->ParseOanim2(text.c_str(), int(text.size()), detail))
    {
        state.SkipWithError(detail.Get());
        return;
    }
    anim->SetState(nResource::Valid);

    nCharacter2* character = new nCharacter2;
    DefineSkeleton(character->GetSkeleton());
    character->SetAnimation(anim);
    nAnimStateInfo info;
    info.BeginClips(numClips);
    for (int i = 0; i < numClips; i++)
    {
        info.SetClip(i, nAnimClip("clip", i, NumCurves), 1.0f / float(numClips));
    }
    info.EndClips();
    if (!character->SetActiveState(info))
    {
        state.SkipWithError("state refused");
        return;
    }
    float time = 0.0f;
    for (auto _ : state)
    {
        character->EvaluateSkeleton(time);
        benchmark::DoNotOptimize(character->GetSkeleton().GetJointAt(NumJoints - 1).GetSkinMatrix());
        time += 0.0173f;
    }
    state.SetItemsProcessed(state.iterations() * NumJoints);
    character->Release();
    anim->Release();
}
BENCHMARK(BM_EvaluateCharacterBlend)->Arg(1)->Arg(2)->Arg(3);

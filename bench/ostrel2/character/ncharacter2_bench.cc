//------------------------------------------------------------------------------
//  Character evaluation of a 60-joint character, once per frame as a
//  visible character is: the skeleton alone with every joint moved, and the
//  whole evaluation blending two or three clips of 100 frames (a
//  translation, a rotation and a scale curve per joint, all animated).
//------------------------------------------------------------------------------
#include "support/characterscene.h"

#include "anim2/nanimstateinfo.h"
#include "anim2/nmemoryanimation.h"
#include "character/ncharacter2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using characterscene::NumCurves;
using characterscene::NumJoints;
const int NumClips = 3;

void DefineSkeleton(nCharSkeleton& skeleton)
{
    characterscene::DefineJoints(skeleton);
    skeleton.EndJoints();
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
    const std::string text = characterscene::Clips(NumClips);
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

//------------------------------------------------------------------------------
//  Character evaluation of a 60-joint character, once per frame as a
//  visible character is: the skeleton alone with every joint moved, and the
//  whole evaluation blending two or three clips of 100 frames (a
//  translation, a rotation and a scale curve per joint, all animated).
//
//  Beside the blend runs a plain program of our own doing the same work
//  with the same math library: each clip's keys sampled from plain arrays
//  (a lerp or a slerp per curve), the clips blended by their weights, and
//  every joint's local, world and skin matrices. "ratio" is the
//  character's CPU time over the plain program's.
//------------------------------------------------------------------------------
#include "support/characterscene.h"

#include "anim2/nanimstateinfo.h"
#include "anim2/nmemoryanimation.h"
#include "character/ncharacter2.h"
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
using characterscene::NumJoints;
// Times the character system's per-frame evaluation of a 60-joint character against a hand-written
// program doing the same work. The skeleton benchmark sets every joint's translation, rotation and
// scale and then evaluates the skeleton. The blend benchmark parses the text of NumClips clips
// into one nMemoryAnimation and gives it to an nCharacter2 with a state of equally weighted clips,
// then evaluates at advancing times. PlainCharacter copies that animation's keys and the
// character's skeleton into arrays, and sidebyside::Report runs both versions from time 0 with the
// same 0.0173 s step. Three clips are always parsed, even when the benchmark blends only one or
// two.
const int NumClips = 3;

// Both benchmarks build their skeleton through this, so they evaluate the same joints.
void DefineSkeleton(nCharSkeleton& skeleton)
{
    characterscene::DefineJoints(skeleton);
    skeleton.EndJoints();
}

/// the same character the plain way: keys and curve kinds in arrays, the
/// joints' parents and inverse poses in arrays, matrices straight from the
/// blended keys
struct PlainCharacter
{
    // first[g * NumCurves + c] is clip g's first key index for curve c. Curve kinds are read from
    // clip 0 only and applied to every clip. Parents and inverse poses are copied once here, so
    // Evaluate never touches the skeleton.
    PlainCharacter(const nMemoryAnimation* anim, const nCharSkeleton& skeleton, int numClips) :
        numClips(numClips), keys(size_t(anim->GetNumKeys())), first(size_t(numClips * NumCurves))
    {
        for (int k = 0; k < anim->GetNumKeys(); k++)
        {
            this->keys[size_t(k)] = anim->GetKeyAt(k);
        }
        for (int g = 0; g < numClips; g++)
        {
            for (int c = 0; c < NumCurves; c++)
            {
                this->first[size_t(g * NumCurves + c)] = anim->GetGroupAt(g).GetCurveAt(c).GetFirstKeyIndex();
            }
        }
        for (int c = 0; c < NumCurves; c++)
        {
            this->quat[c] = anim->GetGroupAt(0).GetCurveAt(c).GetIpolType() == nAnimation::Curve::Quat;
        }
        for (int j = 0; j < NumJoints; j++)
        {
            this->parent[j] = skeleton.GetJointAt(j).GetParentIndex();
            this->invPose[j] = skeleton.GetJointAt(j).GetInvPoseMatrix();
        }
    }

    void Evaluate(float time)
    {
        // There is one frame every 0.04 s and keys are stored frame after frame. For example, time
        // 0.0519 gives frame 1.2975, so whole is 1, t is 0.2975, k0 is 180 and k1 is 360. On the
        // last frame k1 wraps to frame 0.
        const float frame = time / 0.04f;
        const int whole = int(frame);
        const float t = frame - float(whole);
        const int k0 = (whole % characterscene::NumFrames) * NumCurves;
        const int k1 = ((whole + 1) % characterscene::NumFrames) * NumCurves;
        // These are the same equal weights the benchmark gives the character's clips.
        const float weight = 1.0f / float(this->numClips);
        for (int g = 0; g < this->numClips; g++)
        {
            // clip g takes weight / (the weights so far) of the rotations
            const float share = 1.0f / float(g + 1);
            const int* first = &this->first[size_t(g * NumCurves)];
            for (int c = 0; c < NumCurves; c++)
            {
                const vector4& a = this->keys[size_t(first[c] + k0)];
                const vector4& b = this->keys[size_t(first[c] + k1)];
                if (this->quat[c])
                {
                    const vector4 sample = characterscene::PlainSlerp(a, b, t);
                    // A running slerp with share 1/(g+1) leaves every clip an equal part. With
                    // three clips, clip 1 takes 1/2 of the first two, and clip 2 takes 1/3 of the
                    // whole.
                    this->blend[c] = g == 0 ? sample : characterscene::PlainSlerp(this->blend[c], sample, share);
                }
                else
                {
                    const vector4 sample = a + (b - a) * t;
                    // Translations and scales are a weighted sum. With two clips, each sample
                    // counts 0.5.
                    this->blend[c] = g == 0 ? sample * weight : this->blend[c] + sample * weight;
                }
            }
        }
        // Each joint reads its parent's world matrix and scale from this frame's results, so a
        // parent's index must be lower than its children's.
        for (int j = 0; j < NumJoints; j++)
        {
            // Each joint's curves sit at 3j (translation), 3j+1 (rotation) and 3j+2 (scale).
            const vector4& tr = this->blend[3 * j];
            const vector4& r = this->blend[3 * j + 1];
            const vector4& sc = this->blend[3 * j + 2];
            quaternion q(r.x, r.y, r.z, r.w);
            // A blend of unit quaternions drifts off unit length, so it is normalized before it
            // becomes a rotation matrix.
            q.normalize();
            const matrix44 rotation(q);
            matrix44& world = this->world[j];
            matrix44& worldScaled = this->worldScaled[j];
            world = rotation;
            worldScaled = rotation;
            const float s[3] = {sc.x, sc.y, sc.z};
            // Only worldScaled gets the joint's scale. Children multiply by the unscaled world
            // matrix, so a parent's scale moves a child's offset without resizing the child.
            for (int row = 0; row < 3; row++)
            {
                for (int col = 0; col < 3; col++)
                {
                    worldScaled.m[row][col] *= s[row];
                }
            }
            const int p = this->parent[j];
            // A root joint has a parent index below zero and keeps its translation as it is.
            const vector3 parentScale = p < 0 ? vector3(1, 1, 1) : this->scale[p];
            const vector3 translation(tr.x * parentScale.x, tr.y * parentScale.y, tr.z * parentScale.z);
            world.SetTranslation(p < 0 ? vector3(tr.x, tr.y, tr.z) : translation);
            worldScaled.SetTranslation(p < 0 ? vector3(tr.x, tr.y, tr.z) : translation);
            if (p >= 0)
            {
                world.MultiplyAffine(this->world[p]);
                worldScaled.MultiplyAffine(this->world[p]);
            }
            this->scale[j] = vector3(sc.x, sc.y, sc.z);
            // The skin matrix maps the bind pose into the joint's current scaled world space.
            this->skin[j] = this->invPose[j] * worldScaled;
        }
        // Consuming only the last skin matrix keeps the whole chain computed, because every
        // joint's matrices lead into it.
        benchmark::DoNotOptimize(this->skin[NumJoints - 1]);
    }

    int numClips;
    std::vector<vector4> keys;
    std::vector<int> first;
    bool quat[NumCurves];
    int parent[NumJoints];
    matrix44 invPose[NumJoints];
    vector4 blend[NumCurves];
    vector3 scale[NumJoints];
    matrix44 world[NumJoints];
    matrix44 worldScaled[NumJoints];
    matrix44 skin[NumJoints];
};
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
            // Each joint's angle is offset by its index, so no two joints share a rotation and
            // every frame changes all of them.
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
    // The parsed animation is marked valid before the character receives it.
    anim->SetState(nResource::Valid);

    nCharacter2* character = new nCharacter2;
    DefineSkeleton(character->GetSkeleton());
    character->SetAnimation(anim);
    nAnimStateInfo info;
    info.BeginClips(numClips);
    for (int i = 0; i < numClips; i++)
    {
        // Every clip weighs 1/numClips, for example 1/3 each with three clips, matching
        // PlainCharacter's weight.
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
    // The plain copy is built after the timed loop from the character's own skeleton, so both
    // sides use the same parents and inverse poses.
    PlainCharacter plain(anim, character->GetSkeleton(), numClips);
    float projectTime = 0.0f;
    float plainTime = 0.0f;
    sidebyside::Report(
        state,
        [&] {
            character->EvaluateSkeleton(projectTime);
            benchmark::DoNotOptimize(character->GetSkeleton().GetJointAt(NumJoints - 1).GetSkinMatrix());
            projectTime += 0.0173f;
        },
        [&] {
            plain.Evaluate(plainTime);
            plainTime += 0.0173f;
        },
        200);
    // Both objects are released only after the side-by-side run has finished with them.
    character->Release();
    anim->Release();
}
BENCHMARK(BM_EvaluateCharacterBlend)->Arg(1)->Arg(2)->Arg(3);

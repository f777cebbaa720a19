//------------------------------------------------------------------------------
//  nCharacter2
//------------------------------------------------------------------------------
#include "character/ncharacter2.h"
#include "anim2/nanimeventhandler.h"
#include "kernel/nobject.h"

#include <cmath>

namespace
{
/// Scratch keys of the blend, shared by all characters: the current
/// state's keys, the previous state's keys and one clip's samples.
vector4 CurKeyArray[nCharacter2::MaxCurves];
vector4 PrevKeyArray[nCharacter2::MaxCurves];
vector4 ScratchKeyArray[nCharacter2::MaxCurves];

/// Events of one emission gathered by track name. Tracks and their event
/// arrays are reused from one emission to the next, so emitting allocates
/// only when the collection grows.
class EventCollection
{
public:
    EventCollection() : tracks(0, 16), numTracks(0) {}

    void Begin()
    {
        for (int i = 0; i < this->numTracks; i++)
        {
            this->tracks[i].ClearEvents();
        }
        this->numTracks = 0;
    }
    /// the event weighted into the track of that name, merged with an
    /// event of the same moment
    void Add(const nString& trackName, const nAnimEvent& event, float weight);
    int GetNumTracks() const { return this->numTracks; }
    const nAnimEventTrack& GetTrackAt(int i) const { return this->tracks[i]; }

private:
    nAnimEventTrack& TrackNamed(const nString& name);

    nArray<nAnimEventTrack> tracks;
    int numTracks;
};

nAnimEventTrack& EventCollection::TrackNamed(const nString& name)
{
    for (int i = 0; i < this->numTracks; i++)
    {
        if (this->tracks[i].GetName() == name)
        {
            return this->tracks[i];
        }
    }
    if (this->numTracks == this->tracks.Size())
    {
        this->tracks.Append(nAnimEventTrack());
    }
    nAnimEventTrack& track = this->tracks[this->numTracks++];
    track.SetName(name);
    track.ClearEvents();
    return track;
}

void EventCollection::Add(const nString& trackName, const nAnimEvent& event, float weight)
{
    // events closer than this are one moment
    const float sameMoment = 0.01f;
    nAnimEventTrack& track = this->TrackNamed(trackName);
    for (int i = 0; i < track.GetNumEvents(); i++)
    {
        nAnimEvent& merged = track.EventAt(i);
        if (std::fabs(merged.GetTime() - event.GetTime()) < sameMoment)
        {
            merged.SetTranslation(merged.GetTranslation() + event.GetTranslation() * weight);
            merged.SetScale(merged.GetScale() + event.GetScale() * weight);
            return;
        }
    }
    nAnimEvent weighted;
    weighted.SetTime(event.GetTime());
    weighted.SetQuatRotation(event.GetQuatRotation());
    weighted.SetTranslation(event.GetTranslation() * weight);
    weighted.SetScale(event.GetScale() * weight);
    track.AppendEvent(weighted);
}

EventCollection Collection;
/// set while the handler is called: it must not emit into the collection
bool Emitting = false;


vector3 Lerp(const vector4& a, const vector4& b, float t)
{
    return vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

/// false when every clip is the placeholder "baseClip", which poses nothing
bool PlaysClips(const nAnimStateInfo& state)
{
    for (int i = 0; i < state.GetNumClips(); i++)
    {
        if (state.GetClipAt(i).GetName() != "baseClip")
        {
            return true;
        }
    }
    return false;
}

/// the last clip before clip i that animates curve k and has weight, -1
/// when none; only such clips sampled the curve in this blend
int LastContributor(const nAnimStateInfo& state, const nAnimation* anim, int i, int k)
{
    for (int j = i - 1; j >= 0; j--)
    {
        if (state.GetClipWeightAt(j) > 0.0f &&
            anim->GetGroupAt(state.GetClipAt(j).GetGroupIndex()).GetCurveAt(k).IsAnimated())
        {
            return j;
        }
    }
    return -1;
}
}

//------------------------------------------------------------------------------
nCharacter2::nCharacter2() :
    animEventHandler(nullptr),
    skinAnimator(nullptr),
    animEnabled(true),
    lastFrameId(0)
{
}

nCharacter2::nCharacter2(const nCharacter2& src) :
    nRefCounted(),
    skeleton(src.skeleton),
    animation(src.animation),
    animEventHandler(src.animEventHandler),
    skinAnimator(src.skinAnimator),
    prevStateInfo(src.prevStateInfo),
    curStateInfo(src.curStateInfo),
    animEnabled(src.animEnabled),
    lastFrameId(src.lastFrameId)
{
}

nCharacter2::~nCharacter2()
{
    this->SetSkinAnimator(nullptr);
    this->SetAnimEventHandler(nullptr);
    this->animation.invalidate();
}

void nCharacter2::SetAnimation(nAnimation* anim)
{
    n_assert(anim);
    this->animation = anim;
}

void nCharacter2::SetAnimEventHandler(nAnimEventHandler* handler)
{
    // the new one is counted first, so setting the same handler again
    // cannot drop its last reference
    if (handler)
    {
        handler->AddRef();
    }
    if (this->animEventHandler)
    {
        this->animEventHandler->Release();
    }
    this->animEventHandler = handler;
}

void nCharacter2::SetSkinAnimator(nObject* animator)
{
    if (animator)
    {
        animator->AddRef();
    }
    if (this->skinAnimator)
    {
        this->skinAnimator->Release();
    }
    this->skinAnimator = animator;
}

//------------------------------------------------------------------------------
//  A state is played as long as it fits the skeleton and, when there is
//  one, the animation: sampling writes one key per curve of each clip's
//  group into arrays of three keys per joint.
//------------------------------------------------------------------------------
nString nCharacter2::CheckState(const nAnimStateInfo& state, const nAnimation* anim) const
{
    nString why;
    if (0 == state.GetNumClips() || !PlaysClips(state))
    {
        return why;
    }
    const int numJoints = this->skeleton.GetNumJoints();
    if (0 == numJoints)
    {
        why = "the character has no joints";
        return why;
    }
    const int numCurves = 3 * numJoints;
    for (int i = 0; i < state.GetNumClips(); i++)
    {
        const nAnimClip& clip = state.GetClipAt(i);
        if (clip.GetNumCurves() != numCurves)
        {
            why.Format("clip '%s' has %d curves, but the %d joints need %d", clip.GetName().Get(),
                       clip.GetNumCurves(), numJoints, numCurves);
            return why;
        }
        if (!anim)
        {
            continue;
        }
        const int groupIndex = clip.GetGroupIndex();
        if (groupIndex < 0 || groupIndex >= anim->GetNumGroups())
        {
            why.Format("clip '%s' plays group %d, but the animation has %d groups", clip.GetName().Get(), groupIndex,
                       anim->GetNumGroups());
            return why;
        }
        const int groupCurves = anim->GetGroupAt(groupIndex).GetNumCurves();
        if (groupCurves != numCurves)
        {
            why.Format("group %d of clip '%s' has %d curves, not three for each of the %d joints", groupIndex,
                       clip.GetName().Get(), groupCurves, numJoints);
            return why;
        }
    }
    if (!(state.GetWeightSum() > 0.0f))
    {
        why.Format("the weights of its %d clips add up to 0", state.GetNumClips());
    }
    return why;
}

bool nCharacter2::SetActiveState(const nAnimStateInfo& state)
{
    const nString why = this->CheckState(state, this->GetAnimation());
    if (why.IsValid())
    {
        n_log_print("nCharacter2::SetActiveState(): state refused: %s\n", why.Get());
        return false;
    }
    this->prevStateInfo = this->curStateInfo;
    this->curStateInfo = state;
    return true;
}

//------------------------------------------------------------------------------
//  Clip i of weight w takes the share f = w / (sum of the weights up to
//  and including it) of the blend so far: translations and scales add
//  w times their value, rotations slerp towards theirs by f, so equal
//  weights blend all clips evenly.
//
//  A curve a clip does not animate (or a clip of weight 0) contributes
//  what the last earlier clip sampled for it, or its start value when
//  none did. The first clip that samples a curve takes over the terms of
//  the clips before it, which had nothing better than their start values.
//  The terms of every clip add up, so weights that sum to 1 keep constant
//  bone lengths and scales whatever the order of the clips.
//------------------------------------------------------------------------------
bool nCharacter2::SampleState(const nAnimStateInfo& state, float time, vector4* keyArray, vector4* scratchKeyArray,
                              int keyArraySize)
{
    n_assert(keyArray);
    n_assert2(state.GetNumClips() > 0, "only a state with clips is sampled");
    n_assert2(state.GetClipAt(0).GetNumCurves() <= keyArraySize, "the key arrays hold three keys per joint");
    nAnimation* anim = this->animation.get();

    float weightSum = 0.0f;
    for (int i = 0; i < state.GetNumClips(); i++)
    {
        const nAnimClip& clip = state.GetClipAt(i);
        const float weight = state.GetClipWeightAt(i);
        const float newWeightSum = weightSum + weight;
        const float share = (newWeightSum > 0.0f) ? weight / newWeightSum : 0.0f;
        const nAnimation::Group& group = anim->GetGroupAt(clip.GetGroupIndex());
        const int numCurves = group.GetNumCurves();
        anim->SampleCurves(time, clip.GetGroupIndex(), 0, numCurves, scratchKeyArray);
        if (0 == numCurves)
        {
            continue;
        }
        nAnimation::Curve* curves = &group.GetCurveAt(0);

        for (int k = 0; k < numCurves; k++)
        {
            nAnimation::Curve& curve = curves[k];
            const bool isQuat = nAnimation::Curve::Quat == curve.GetIpolType();
            const int contributor = LastContributor(state, anim, i, k);
            vector4& key = keyArray[k];
            if (curve.IsAnimated() && weight > 0.0f)
            {
                const vector4& sample = scratchKeyArray[k];
                if (contributor < 0)
                {
                    key = isQuat ? sample : sample * newWeightSum;
                }
                else
                {
                    key = isQuat ? SlerpKeys(key, sample, share) : key + sample * weight;
                }
                curve.SetCurValue(sample);
            }
            else
            {
                const vector4& value =
                    (contributor < 0)
                        ? curve.GetStartValue()
                        : anim->GetGroupAt(state.GetClipAt(contributor).GetGroupIndex()).GetCurveAt(k).GetCurValue();
                if (0 == i)
                {
                    key = isQuat ? value : value * weight;
                }
                else
                {
                    key = isQuat ? SlerpKeys(key, value, share) : key + value * weight;
                }
            }
        }
        weightSum = newWeightSum;
    }
    return true;
}

//------------------------------------------------------------------------------
void nCharacter2::EvaluateSkeleton(float time)
{
    nAnimStateInfo& cur = this->curStateInfo;
    nAnimation* anim = this->GetAnimation();
    if (this->animEnabled && cur.GetNumClips() > 0)
    {
        float relTime = time - cur.GetStateStarted();
        if (relTime < 0.0f)
        {
            // time ran backwards: the state starts again now
            relTime = 0.0f;
            cur.SetStateStarted(time);
        }
        // without an animation, or with one that does not fit the state
        // (a failed load, a replaced animation), the joints keep their pose
        if (anim && PlaysClips(cur) && this->CheckState(cur, anim).IsEmpty())
        {
            float factor = 1.0f;
            bool fade = false;
            const nAnimStateInfo& prev = this->prevStateInfo;
            if (cur.GetFadeInTime() > 0.0f && relTime < cur.GetFadeInTime() && prev.GetNumClips() > 0 &&
                this->CheckState(prev, anim).IsEmpty())
            {
                const float prevTime = prev.GetStateOffset() + (time - prev.GetStateStarted());
                this->SampleState(prev, prevTime, PrevKeyArray, ScratchKeyArray, MaxCurves);
                fade = true;
                factor = relTime / cur.GetFadeInTime();
            }
            this->SampleState(cur, cur.GetStateOffset() + relTime, CurKeyArray, ScratchKeyArray, MaxCurves);

            const int numJoints = this->skeleton.GetNumJoints();
            for (int j = 0; j < numJoints; j++)
            {
                const vector4& t = CurKeyArray[3 * j];
                const vector4& r = CurKeyArray[3 * j + 1];
                const vector4& s = CurKeyArray[3 * j + 2];
                nCharJoint& joint = this->skeleton.GetJointAt(j);
                if (fade)
                {
                    const vector4 q = SlerpKeys(PrevKeyArray[3 * j + 1], r, factor);
                    joint.SetTranslation(Lerp(PrevKeyArray[3 * j], t, factor));
                    joint.SetRotation(quaternion(q.x, q.y, q.z, q.w));
                    joint.SetScale(Lerp(PrevKeyArray[3 * j + 2], s, factor));
                }
                else
                {
                    joint.SetTranslation(vector3(t.x, t.y, t.z));
                    joint.SetRotation(quaternion(r.x, r.y, r.z, r.w));
                    joint.SetScale(vector3(s.x, s.y, s.z));
                }
            }
        }
    }
    this->skeleton.Evaluate();
}

//------------------------------------------------------------------------------
void nCharacter2::EmitAnimEvents(float startTime, float stopTime)
{
    const nAnimStateInfo& cur = this->curStateInfo;
    if (!this->animEventHandler || 0 == cur.GetNumClips() || !this->GetAnimation())
    {
        return;
    }
    const float base = cur.GetStateOffset() - cur.GetStateStarted();
    this->EmitAnimEvents(cur, startTime + base, stopTime + base);
}

void nCharacter2::EmitAnimEvents(const nAnimStateInfo& state, float fromTime, float toTime)
{
    n_assert(0 != this->animEventHandler);
    n_assert2(!Emitting, "an event handler must not emit animation events itself");
    // a window longer than this is a jump (a pause, a new state), not time
    // that passed
    const float maxWindow = 0.25f;
    const float window = toTime - fromTime;
    if (!(window > 0.0f && window <= maxWindow))
    {
        return;
    }
    const nAnimation* anim = this->animation.get();
    Collection.Begin();
    for (int i = 0; i < state.GetNumClips(); i++)
    {
        const float weight = state.GetClipWeightAt(i);
        const nAnimClip& clip = state.GetClipAt(i);
        if (!(weight > 0.0f) || clip.GetGroupIndex() < 0 || clip.GetGroupIndex() >= anim->GetNumGroups())
        {
            continue;
        }
        const nAnimation::Group& group = anim->GetGroupAt(clip.GetGroupIndex());
        for (int t = 0; t < clip.GetNumAnimEventTracks(); t++)
        {
            const nAnimEventTrack& track = clip.GetAnimEventTrackAt(t);
            for (int e = 0; e < track.GetNumEvents(); e++)
            {
                const nAnimEvent& event = track.GetEvent(e);
                if (group.IsInbetween(event.GetTime(), fromTime, toTime))
                {
                    Collection.Add(track.GetName(), event, weight);
                }
            }
        }
    }

    // the handler may drop this character; it stays alive for the calls
    nAnimEventHandler* handler = this->animEventHandler;
    handler->AddRef();
    Emitting = true;
    for (int t = 0; t < Collection.GetNumTracks(); t++)
    {
        const nAnimEventTrack& track = Collection.GetTrackAt(t);
        for (int e = 0; e < track.GetNumEvents(); e++)
        {
            handler->HandleEvent(track, e);
        }
    }
    Emitting = false;
    handler->Release();
}

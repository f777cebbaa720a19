#ifndef N_CHARACTER2_H
#define N_CHARACTER2_H
//------------------------------------------------------------------------------
//  nCharacter2: one animated character instance.
//
//  It owns a copy of the skeleton and plays the clips of its active state
//  from the groups of its animation: EvaluateSkeleton() samples the clips,
//  blends them by weight, cross-fades from the previous state during the
//  state's fade-in time, writes translation, rotation and scale into every
//  joint and evaluates the skeleton. EmitAnimEvents() hands the clips'
//  animation events between two times to the event handler.
//
//  A clip's group holds three curves per joint in joint order: the
//  translation, rotation and scale of joint 0, then of joint 1, ...
//
//  Evaluation and emission work in scratch arrays shared by all characters
//  and write the animation's curve values: they stay on one thread and
//  never overlap.
//------------------------------------------------------------------------------
#include "anim2/nanimation.h"
#include "anim2/nanimstateinfo.h"
#include "character/ncharskeleton.h"
#include "kernel/nref.h"
#include "kernel/nrefcounted.h"

class nAnimEventHandler;
class nObject;

class nCharacter2 : public nRefCounted
{
public:
    /// the curves a state can blend: three per joint
    static const int MaxCurves = 3 * nCharSkeleton::MaxJoints;

    nCharacter2();
    /// A copy with its own skeleton, the same animation and states. The
    /// handler and skin animator pointers are copied without references:
    /// only prototypes, which hold neither, are copied.
    nCharacter2(const nCharacter2& src);

    nCharSkeleton& GetSkeleton() { return this->skeleton; }
    const nCharSkeleton& GetSkeleton() const { return this->skeleton; }

    /// the animation whose groups hold the clips; not counted, it is gone
    /// again when it is destroyed
    void SetAnimation(nAnimation* anim);
    /// null when none was set or it was destroyed
    nAnimation* GetAnimation() const { return this->animation.get_unsafe(); }

    /// receives the events; counted, null drops the current one
    void SetAnimEventHandler(nAnimEventHandler* handler);
    nAnimEventHandler* GetAnimEventHandler() const { return this->animEventHandler; }
    /// the skin animator that made this instance; counted, null drops it
    void SetSkinAnimator(nObject* animator);
    nObject* GetSkinAnimator() const { return this->skinAnimator; }

    /// Starts a state and keeps the active one for the cross-fade. A state
    /// that cannot be played on this skeleton and animation is refused with
    /// a message and changes nothing: clips with another curve count than
    /// three per joint, groups the animation lacks or with another curve
    /// count, or weights that add up to 0.
    bool SetActiveState(const nAnimStateInfo& state);
    const nAnimStateInfo& GetActiveState() const { return this->curStateInfo; }
    const nAnimStateInfo& GetPreviousState() const { return this->prevStateInfo; }

    /// when off, EvaluateSkeleton() only evaluates the skeleton
    void SetAnimEnabled(bool b) { this->animEnabled = b; }
    bool IsAnimEnabled() const { return this->animEnabled; }
    /// the frame of the last evaluation, kept for the skin animators
    void SetLastFrameId(int id) { this->lastFrameId = id; }
    int GetLastFrameId() const { return this->lastFrameId; }

    /// poses the skeleton for the time (seconds)
    void EvaluateSkeleton(float time);
    /// Hands the events of the active state's weighted clips that lie
    /// between the two times (both included) to the handler. Events of one
    /// moment on equally named tracks reach it once, with their
    /// translations and scales added by weight.
    void EmitAnimEvents(float startTime, float stopTime);

protected:
    ~nCharacter2() override;

private:
    nCharacter2& operator=(const nCharacter2&) = delete;

    /// why the state cannot be played, empty when it can
    nString CheckState(const nAnimStateInfo& state, const nAnimation* anim) const;
    /// Blends the state's clips at the time into one key per curve.
    bool SampleState(const nAnimStateInfo& state, float time, vector4* keyArray, vector4* scratchKeyArray,
                     int keyArraySize);
    /// the events of the state between two clip times
    void EmitAnimEvents(const nAnimStateInfo& state, float fromTime, float toTime);

    nCharSkeleton skeleton;
    nRef<nAnimation> animation;
    nAnimEventHandler* animEventHandler;
    nObject* skinAnimator;
    nAnimStateInfo prevStateInfo;
    nAnimStateInfo curStateInfo;
    bool animEnabled;
    int lastFrameId;
};

#endif

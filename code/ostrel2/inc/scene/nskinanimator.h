#ifndef N_SKINANIMATOR_H
#define N_SKINANIMATOR_H
//------------------------------------------------------------------------------
//  nSkinAnimator: poses a skinned character for each render context.
//
//  Its commands define the skeleton, name the animation file and list the
//  clips (groups of the animation with names) and their event tracks; all
//  of that lives in a prototype character that is never evaluated itself.
//  Every render context gets a copy of the prototype ("charPointer") and a
//  character set through which the game requests clips ("charSetPointer"),
//  both object variables among the context's local variables.
//
//  Its type is InvalidType: no node runs it by type. The skin shape node
//  and the shadow skin shape node call Animate() themselves while they
//  draw; the character of a context is evaluated once per frame however
//  many nodes ask, and its skeleton is handed to the asking node.
//------------------------------------------------------------------------------
#include "anim2/nanimclip.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "mathlib/quaternion.h"
#include "mathlib/vector3.h"
#include "scene/nanimator.h"
#include "util/narray.h"
#include "util/nstring.h"

class nAnimation;
class nAnimationServer;
class nCharacter2;
class nCharacterSet;
class nClass;

class nSkinAnimator : public nAnimator
{
public:
    nSkinAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    /// loads the animation; the resources count as loaded even when it fails
    bool LoadResources() override;
    void UnloadResources() override;
    /// gives the context its character and character set
    void RenderContextCreated(nRenderContext* renderContext) override;
    /// releases both
    void RenderContextDestroyed(nRenderContext* renderContext) override;
    /// poses the context's character (once per frame) and hands its
    /// skeleton to the node, a skin shape node or a shadow skin shape node
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;

    /// a new set for a render context, not counted yet
    virtual nCharacterSet* CreateCharacterSet();
    /// releases the set the context holds
    virtual void ReleaseCharacterSet(nRenderContext* renderContext);

    /// drops the animation; the next LoadResources() loads the new one
    void SetAnim(const nString& name);
    const nString& GetAnim() const { return this->animName; }
    /// loads the named animation once; false when the file does not load
    bool LoadAnim();
    void UnloadAnim();
    /// null while none is loaded
    nAnimation* GetAnimation() const { return this->animation.get_unsafe(); }

    /// the prototype's skeleton; a refused definition is reported and false
    bool BeginJoints(int num);
    bool SetJoint(int index, int parentIndex, const vector3& poseTranslate, const quaternion& poseRotate,
                  const vector3& poseScale, const nString& name);
    void EndJoints();
    int GetNumJoints() const;
    /// the definition of a joint; false for an index outside the skeleton
    bool GetJoint(int index, int& parentIndex, vector3& poseTranslate, quaternion& poseRotate, vector3& poseScale,
                  nString& name) const;

    /// Makes the clip table num empty clips; it does not grow afterwards.
    bool BeginClips(int num);
    /// a clip of three curves per joint, without event tracks; needs the
    /// skeleton
    bool SetClip(int clipIndex, int groupIndex, const nString& name);
    void EndClips() {}
    int GetNumClips() const { return this->clips.Size(); }
    const nAnimClip& GetClipAt(int index) const { return this->clips[index]; }
    /// the first clip of that exact name, -1 when none has it
    int GetClipIndexByName(const nString& name) const;
    /// seconds of the clip's group; 0 without the animation or the group
    float GetClipDuration(int index) const;

    /// num empty tracks for the clip, unless it has that many already
    bool BeginAnimEventTracks(int clipIndex, int num);
    /// names a track and gives it numEvents default events
    bool BeginAnimEventTrack(int clipIndex, int trackIndex, const nString& name, int numEvents);
    bool SetAnimEvent(int clipIndex, int trackIndex, int eventIndex, float time, const vector3& translate,
                      const quaternion& rotate, const vector3& scale);
    void EndAnimEventTrack(int /*clipIndex*/, int /*trackIndex*/) {}
    void EndAnimEventTracks(int /*clipIndex*/) {}

    /// copied into every character at each Animate(); not saved
    void SetAnimEnabled(bool b) { this->animEnabled = b; }
    bool IsAnimEnabled() const { return this->animEnabled; }

    /// the prototype all characters are copied from
    nCharacter2* GetPrototype() const { return this->character; }
    /// the character and the set of a context; null without them
    nCharacter2* GetCharacter(nRenderContext* renderContext) const;
    nCharacterSet* GetCharacterSet(nRenderContext* renderContext) const;

protected:
    ~nSkinAnimator() override;

    /// the clip request of the set becomes the character's state
    void ApplyRequest(nCharacter2* curCharacter, nCharacterSet* characterSet, float time);
    /// ends the program: a requested clip does not exist
    virtual void ReportMissingClip(const nString& clipName);
    /// the context's channel time; 0 with a warning (once) without one
    float GetTime(nRenderContext* renderContext);
    /// hands the character's skeleton to the node that asked
    void HandOver(nSceneNode* sceneNode, nCharacter2* curCharacter);
    /// the context's object variable of that handle at the index, when it is
    /// there; null (with a message once) when not
    void* LocalObject(nRenderContext* renderContext, int index, nVariable::Handle handle) const;
    /// a clip index inside the table, else a message and false
    bool CheckClipIndex(const char* cmd, int clipIndex) const;
    bool CheckTrackIndex(const char* cmd, int clipIndex, int trackIndex) const;

    nCharacter2* character;
    nRef<nAnimation> animation;
    nString animName;
    nArray<nAnimClip> clips;
    bool animEnabled;
    int charVarIndex;
    int charSetVarIndex;
    nVariable::Handle charVarHandle;
    nVariable::Handle charSetVarHandle;
    nClass* skinShapeNodeClass;
    nClass* shadowSkinShapeNodeClass;
    nAutoRef<nAnimationServer> refAnimServer;
    /// each problem of a context is reported once per animator
    mutable bool missingChannelReported;
    mutable bool missingCharacterReported;
};

#endif

//------------------------------------------------------------------------------
//  nSkinAnimator
//------------------------------------------------------------------------------
#include "scene/nskinanimator.h"
#include "anim2/nanimation.h"
#include "anim2/nanimationserver.h"
#include "anim2/nanimstateinfo.h"
#include "character/ncharacter2.h"
#include "character/ncharacterset.h"
#include "kernel/nkernelserver.h"
#include "scene/nrendercontext.h"
#include "scene/nshadowskinshapenode.h"
#include "scene/nskinshapenode.h"
#include "variable/nvariableserver.h"

#include <limits>

N_IMPLEMENT_CLASS_CMDS(nSkinAnimator, "nanimator")

nSkinAnimator::nSkinAnimator() :
    character(new nCharacter2),
    clips(0, 16),
    animEnabled(true),
    charVarIndex(0),
    charSetVarIndex(-1),
    charVarHandle(nVariableServer::Instance()->GetVariableHandle("charPointer")),
    charSetVarHandle(nVariableServer::Instance()->GetVariableHandle("charSetPointer")),
    skinShapeNodeClass(nKernelServer::Instance()->FindClass("nskinshapenode")),
    shadowSkinShapeNodeClass(nKernelServer::Instance()->FindClass("nshadowskinshapenode")),
    refAnimServer("/sys/servers/anim"),
    missingChannelReported(false),
    missingCharacterReported(false)
{
    // HandOver tells skin nodes from shadow skin nodes by these classes, so both lookups must have
    // succeeded.
    n_assert(this->skinShapeNodeClass);
    n_assert(this->shadowSkinShapeNodeClass);
}

nSkinAnimator::~nSkinAnimator()
{
    this->refAnimServer.invalidate();
    this->clips.Delete();
    // the reference count went back with UnloadResources()
    this->animation.invalidate();
    // This is the template character; each render context's copy is released in
    // RenderContextDestroyed.
    this->character->Release();
    this->character = nullptr;
}

//------------------------------------------------------------------------------
//  The animation
//------------------------------------------------------------------------------

void nSkinAnimator::SetAnim(const nString& name)
{
    // Marking resources invalid makes the next RenderContextCreated call LoadResources and pick up
    // the new name.
    this->UnloadAnim();
    this->animName = name;
    this->resourcesValid = false;
}

bool nSkinAnimator::LoadAnim()
{
    // Already loaded or unnamed counts as success, so LoadAnim can be called freely without taking
    // extra references.
    if (this->animation.isvalid() || this->animName.IsEmpty())
    {
        return true;
    }
    nAnimation* anim = this->refAnimServer->NewMemoryAnimation(this->animName);
    n_assert(anim);
    // A shared animation already in memory skips the file read; a failed read returns the
    // reference and leaves animation invalid.
    if (!anim->IsLoaded())
    {
        anim->SetFilename(this->animName);
        if (!anim->Load())
        {
            n_log_print("nSkinAnimator: Error loading anim file '%s'\n", this->animName.Get());
            anim->Release();
            return false;
        }
    }
    this->animation = anim;
    // Only the template character gets the animation here; characters of existing contexts are
    // switched over in Animate.
    this->character->SetAnimation(anim);
    return true;
}

void nSkinAnimator::UnloadAnim()
{
    if (this->animation.isvalid())
    {
        this->animation->Release();
        this->animation.invalidate();
    }
}

bool nSkinAnimator::LoadResources()
{
    // A base class failure stops loading before the animation is touched.
    if (!nAnimator::LoadResources())
    {
        return false;
    }
    // a missing animation is reported; the characters then keep their pose
    this->LoadAnim();
    return true;
}

void nSkinAnimator::UnloadResources()
{
    nAnimator::UnloadResources();
    // Mirrors LoadResources: base first, then the animation reference.
    this->UnloadAnim();
}

//------------------------------------------------------------------------------
//  Skeleton, clips and events
//------------------------------------------------------------------------------

bool nSkinAnimator::BeginJoints(int num)
{
    // Joints go into the template character's skeleton, which each render context copies when it
    // is created.
    return this->character->GetSkeleton().BeginJoints(num);
}

bool nSkinAnimator::SetJoint(int index, int parentIndex, const vector3& poseTranslate, const quaternion& poseRotate,
                             const vector3& poseScale, const nString& name)
{
    return this->character->GetSkeleton().SetJoint(index, parentIndex, poseTranslate, poseRotate, poseScale, name);
}

void nSkinAnimator::EndJoints()
{
    this->character->GetSkeleton().EndJoints();
}

int nSkinAnimator::GetNumJoints() const
{
    return this->character->GetSkeleton().GetNumJoints();
}

bool nSkinAnimator::GetJoint(int index, int& parentIndex, vector3& poseTranslate, quaternion& poseRotate,
                             vector3& poseScale, nString& name) const
{
    const nCharSkeleton& skeleton = this->character->GetSkeleton();
    // The outputs are left untouched on a bad index; n_getjoint fills them with defaults
    // beforehand for that case.
    if (index < 0 || index >= skeleton.GetNumJoints())
    {
        n_log_print("nSkinAnimator: '%s' has no joint %d, it has %d\n", this->GetFullName().Get(), index,
                    skeleton.GetNumJoints());
        return false;
    }
    const nCharJoint& joint = skeleton.GetJointAt(index);
    parentIndex = joint.GetParentIndex();
    poseTranslate = joint.GetPoseTranslation();
    poseRotate = joint.GetPoseRotation();
    poseScale = joint.GetPoseScale();
    name = joint.GetName();
    return true;
}

bool nSkinAnimator::BeginClips(int num)
{
    // Zero is accepted and leaves an empty table; only negative counts are refused.
    if (num < 0)
    {
        n_log_print("nSkinAnimator: '%s' cannot have %d clips\n", this->GetFullName().Get(), num);
        return false;
    }
    // the table is sized once by the definition and never grows
    this->clips = nArray<nAnimClip>(num, 0, nAnimClip());
    return true;
}

bool nSkinAnimator::CheckClipIndex(const char* cmd, int clipIndex) const
{
    if (clipIndex < 0 || clipIndex >= this->clips.Size())
    {
        n_log_print("nSkinAnimator: '%s' %s: clip %d lies outside its %d clips\n", this->GetFullName().Get(), cmd,
                    clipIndex, this->clips.Size());
        return false;
    }
    return true;
}

bool nSkinAnimator::CheckTrackIndex(const char* cmd, int clipIndex, int trackIndex) const
{
    if (!this->CheckClipIndex(cmd, clipIndex))
    {
        return false;
    }
    // The clip check runs first, so clips[clipIndex] is in range here.
    const int numTracks = this->clips[clipIndex].GetNumAnimEventTracks();
    if (trackIndex < 0 || trackIndex >= numTracks)
    {
        n_log_print("nSkinAnimator: '%s' %s: clip %d has no event track %d, it has %d\n", this->GetFullName().Get(),
                    cmd, clipIndex, trackIndex, numTracks);
        return false;
    }
    return true;
}

bool nSkinAnimator::SetClip(int clipIndex, int groupIndex, const nString& name)
{
    if (!this->CheckClipIndex("setclip", clipIndex))
    {
        return false;
    }
    const int numJoints = this->GetNumJoints();
    // A clip is built with three times the joint count (20 joints give 60), so a clip set before
    // the joints would get 0; it is refused instead.
    if (0 == numJoints)
    {
        n_log_print("nSkinAnimator: '%s' setclip '%s': the skeleton must be defined before its clips\n",
                    this->GetFullName().Get(), name.Get());
        return false;
    }
    this->clips[clipIndex] = nAnimClip(name, groupIndex, 3 * numJoints);
    return true;
}

int nSkinAnimator::GetClipIndexByName(const nString& name) const
{
    // Linear search by name; with duplicate names the lowest index wins, and -1 means no match.
    for (int i = 0; i < this->clips.Size(); i++)
    {
        if (this->clips[i].GetName() == name)
        {
            return i;
        }
    }
    return -1;
}

float nSkinAnimator::GetClipDuration(int index) const
{
    n_assert2(index >= 0 && index < this->clips.Size(), "a clip of the table");
    // The animation may not be loaded yet: with no animation or a group index outside its groups
    // the duration is 0.
    const nAnimation* anim = this->animation.get_unsafe();
    const int group = this->clips[index].GetGroupIndex();
    if (!anim || group < 0 || group >= anim->GetNumGroups())
    {
        return 0.0f;
    }
    return anim->GetDuration(group);
}

bool nSkinAnimator::BeginAnimEventTracks(int clipIndex, int num)
{
    if (!this->CheckClipIndex("beginanimeventtracks", clipIndex))
    {
        return false;
    }
    if (num < 0)
    {
        n_log_print("nSkinAnimator: '%s' beginanimeventtracks: clip %d cannot have %d tracks\n",
                    this->GetFullName().Get(), clipIndex, num);
        return false;
    }
    nAnimClip& clip = this->clips[clipIndex];
    // Resizes only when the count changes; repeating the same count leaves the tracks as they are.
    if (clip.GetNumAnimEventTracks() != num)
    {
        clip.SetNumAnimEventTracks(num);
    }
    return true;
}

bool nSkinAnimator::BeginAnimEventTrack(int clipIndex, int trackIndex, const nString& name, int numEvents)
{
    if (!this->CheckTrackIndex("beginanimeventtrack", clipIndex, trackIndex))
    {
        return false;
    }
    if (numEvents < 0)
    {
        n_log_print("nSkinAnimator: '%s' beginanimeventtrack: track '%s' cannot have %d events\n",
                    this->GetFullName().Get(), name.Get(), numEvents);
        return false;
    }
    // The track's event count is set here, before SetAnimEvent fills the events one by one.
    nAnimEventTrack& track = this->clips[clipIndex].GetAnimEventTrackAt(trackIndex);
    track.SetName(name);
    track.SetNumEvents(numEvents);
    return true;
}

bool nSkinAnimator::SetAnimEvent(int clipIndex, int trackIndex, int eventIndex, float time, const vector3& translate,
                                 const quaternion& rotate, const vector3& scale)
{
    if (!this->CheckTrackIndex("setanimeevent", clipIndex, trackIndex))
    {
        return false;
    }
    nAnimEventTrack& track = this->clips[clipIndex].GetAnimEventTrackAt(trackIndex);
    // The event index is checked against the count given by BeginAnimEventTrack.
    if (eventIndex < 0 || eventIndex >= track.GetNumEvents())
    {
        n_log_print("nSkinAnimator: '%s' setanimeevent: track '%s' of clip %d has no event %d, it has %d\n",
                    this->GetFullName().Get(), track.GetName().Get(), clipIndex, eventIndex, track.GetNumEvents());
        return false;
    }
    nAnimEvent event;
    event.SetTime(time);
    event.SetTranslation(translate);
    event.SetQuatRotation(rotate);
    event.SetScale(scale);
    track.SetEvent(eventIndex, event);
    return true;
}

//------------------------------------------------------------------------------
//  Render contexts. The character and the set are appended to the context's
//  local variables; the indices are kept here, since every context of the
//  node receives its variables in the same order. A context that breaks the
//  rule is searched by variable handle instead.
//------------------------------------------------------------------------------

nCharacterSet* nSkinAnimator::CreateCharacterSet()
{
    // Each render context receives its own set from here; ReleaseCharacterSet releases it.
    return new nCharacterSet;
}

void nSkinAnimator::RenderContextCreated(nRenderContext* renderContext)
{
    nAnimator::RenderContextCreated(renderContext);
    // The first context after SetAnim, or after an unload, triggers loading.
    if (!this->AreResourcesValid())
    {
        this->LoadResources();
    }
    // Each context poses its own copy of the template character, so contexts sharing this node can
    // play different clips.
    nCharacter2* curCharacter = new nCharacter2(*this->character);
    n_assert(0 != curCharacter);
    curCharacter->SetSkinAnimator(this);
    // no frame has posed it yet, whatever number the context's frame has
    // (contexts start at frame -1, the scene server counts from 0)
    curCharacter->SetLastFrameId(std::numeric_limits<int>::min());
    // With at least one clip, the character starts in clip 0 at full weight with no fade; with
    // none it gets no active state.
    if (this->clips.Size() > 0)
    {
        nAnimStateInfo state;
        state.BeginClips(1);
        state.SetClip(0, this->clips[0], 1.0f);
        state.EndClips();
        state.SetFadeInTime(0.0f);
        state.SetStateStarted(0.0f);
        curCharacter->SetActiveState(state);
    }
    nCharacterSet* characterSet = this->CreateCharacterSet();
    n_assert(0 != characterSet);

    // The set variable is added before the character, and both indices are cached for the next
    // context, since contexts receive their variables in the same order.
    nVariable setVar(nVariable::Object, this->charSetVarHandle);
    setVar.SetObj(characterSet);
    this->charSetVarIndex = renderContext->AddLocalVar(setVar);
    nVariable charVar(nVariable::Object, this->charVarHandle);
    charVar.SetObj(curCharacter);
    this->charVarIndex = renderContext->AddLocalVar(charVar);
}

void* nSkinAnimator::LocalObject(nRenderContext* renderContext, int index, nVariable::Handle handle) const
{
    // Fast path: the cached index is used only when that slot holds an object variable with the
    // expected handle.
    if (index >= 0 && index < renderContext->GetNumLocalVars())
    {
        const nVariable& var = renderContext->GetLocalVar(index);
        if (var.GetHandle() == handle && nVariable::Object == var.GetType())
        {
            return var.GetObj();
        }
    }
    const nVariable* var = renderContext->FindLocalVar(handle);
    // The fallback search by handle yields null when the variable is missing or does not hold an
    // object.
    return (var && nVariable::Object == var->GetType()) ? var->GetObj() : nullptr;
}

nCharacter2* nSkinAnimator::GetCharacter(nRenderContext* renderContext) const
{
    n_assert(renderContext);
    nCharacter2* curCharacter =
        static_cast<nCharacter2*>(this->LocalObject(renderContext, this->charVarIndex, this->charVarHandle));
    // Several skin animators can share one context and the same handle, so the character must name
    // this animator as its owner.
    if (curCharacter && curCharacter->GetSkinAnimator() == this)
    {
        return curCharacter;
    }
    // another skin animator's character came first: look for this one's
    for (int i = 0; i < renderContext->GetNumLocalVars(); i++)
    {
        const nVariable& var = renderContext->GetLocalVar(i);
        if (var.GetHandle() == this->charVarHandle && nVariable::Object == var.GetType() && var.GetObj() &&
            static_cast<nCharacter2*>(var.GetObj())->GetSkinAnimator() == this)
        {
            return static_cast<nCharacter2*>(var.GetObj());
        }
    }
    // Null tells callers that this context never went through RenderContextCreated for this node.
    return nullptr;
}

nCharacterSet* nSkinAnimator::GetCharacterSet(nRenderContext* renderContext) const
{
    n_assert(renderContext);
    return static_cast<nCharacterSet*>(this->LocalObject(renderContext, this->charSetVarIndex, this->charSetVarHandle));
}

void nSkinAnimator::RenderContextDestroyed(nRenderContext* renderContext)
{
    n_assert(renderContext);
    nCharacter2* curCharacter = this->GetCharacter(renderContext);
    if (!curCharacter)
    {
        n_log_print("nSkinAnimator: '%s': a render context without its character is destroyed\n",
                    this->GetFullName().Get());
        return;
    }
    // Every slot still pointing at the character is cleared before Release, so the context holds
    // no pointer to a freed object.
    for (int i = 0; i < renderContext->GetNumLocalVars(); i++)
    {
        nVariable& var = renderContext->GetLocalVar(i);
        if (var.GetHandle() == this->charVarHandle && var.GetObj() == curCharacter)
        {
            var.SetObj(nullptr);
        }
    }
    // a holder of the character (a rag doll) may keep it after this node
    // and its parent are gone: it must not point here any more
    curCharacter->SetSkinAnimator(nullptr);
    curCharacter->Release();
    // The set goes last; ReleaseCharacterSet asserts that the context has one.
    this->ReleaseCharacterSet(renderContext);
}

void nSkinAnimator::ReleaseCharacterSet(nRenderContext* renderContext)
{
    n_assert(0 != renderContext);
    nCharacterSet* characterSet = this->GetCharacterSet(renderContext);
    n_assert(characterSet);
    // Only the first matching slot is cleared, unlike the character loop above.
    for (int i = 0; i < renderContext->GetNumLocalVars(); i++)
    {
        nVariable& var = renderContext->GetLocalVar(i);
        if (var.GetHandle() == this->charSetVarHandle && var.GetObj() == characterSet)
        {
            var.SetObj(nullptr);
            break;
        }
    }
    characterSet->Release();
}

//------------------------------------------------------------------------------
//  Posing
//------------------------------------------------------------------------------

float nSkinAnimator::GetTime(nRenderContext* renderContext)
{
    // The time comes from the context's variable for the animator's channel; anything but a float
    // counts as missing.
    const nVariable* var = renderContext->GetVariable(this->channelVarHandle);
    if (var && nVariable::Float == var->GetType())
    {
        return var->GetFloat();
    }
    // Reported once per animator, not once per frame.
    if (!this->missingChannelReported)
    {
        this->missingChannelReported = true;
        n_log_print("nSkinAnimator: '%s': a render context has no float variable '%s', its characters are posed "
                    "at time 0\n",
                    this->GetFullName().Get(), this->GetChannelForMessage());
    }
    return 0.0f;
}

void nSkinAnimator::ReportMissingClip(const nString& clipName)
{
    // ApplyRequest returns right after this, leaving the character's state and the set's dirty
    // flag unchanged.
    n_fatal_error("nSkinAnimator::Animate(): Requested clip \"%s\" does not exist.\n", clipName.Get());
}

void nSkinAnimator::ApplyRequest(nCharacter2* curCharacter, nCharacterSet* characterSet, float time)
{
    nAnimStateInfo state;
    state.SetFadeInTime(characterSet->GetFadeInTime());
    state.SetStateStarted(time);
    const int numRequested = characterSet->GetNumClips();
    // Weights are normalised by their sum: requests of 2 and 6 give weights 0.25 and 0.75.
    float weightSum = 0.0f;
    for (int i = 0; i < numRequested; i++)
    {
        weightSum += characterSet->GetClipWeightAt(i);
    }
    // With a total of zero or less, no clip is added and no name is checked, yet the clip-less
    // state is still applied and the set marked clean.
    if (weightSum > 0.0f)
    {
        state.BeginClips(numRequested);
        for (int i = 0; i < numRequested; i++)
        {
            const nString& name = characterSet->GetClipNameAt(i);
            const int clipIndex = this->GetClipIndexByName(name);
            if (-1 == clipIndex)
            {
                this->ReportMissingClip(name);
                return;
            }
            state.SetClip(i, this->clips[clipIndex], characterSet->GetClipWeightAt(i) / weightSum);
        }
        state.EndClips();
    }
    curCharacter->SetActiveState(state);
    // Clearing the flag keeps later frames from restarting the state until the set is changed
    // again.
    characterSet->SetDirty(false);
}

void nSkinAnimator::HandOver(nSceneNode* sceneNode, nCharacter2* curCharacter)
{
    // The node is shared between contexts, so on every call it is pointed at the skeleton of this
    // context's character.
    if (sceneNode->IsA(this->skinShapeNodeClass))
    {
        static_cast<nSkinShapeNode*>(sceneNode)->SetCharSkeleton(&curCharacter->GetSkeleton());
    }
    else if (sceneNode->IsA(this->shadowSkinShapeNodeClass))
    {
        static_cast<nShadowSkinShapeNode*>(sceneNode)->SetCharSkeleton(&curCharacter->GetSkeleton());
    }
    else
    {
        n_fatal_error("nSkinAnimator::Animate(): invalid scene node class\n");
    }
}

void nSkinAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    n_assert(sceneNode);
    n_assert(renderContext);
    // GetTime reads the channel variable through this handle, so a channel must have been set.
    n_assert(nVariable::InvalidHandle != this->channelVarHandle);
    nCharacter2* curCharacter = this->GetCharacter(renderContext);
    if (!curCharacter)
    {
        if (!this->missingCharacterReported)
        {
            this->missingCharacterReported = true;
            n_log_print("nSkinAnimator: '%s': a render context it was not told about has no character, "
                        "nothing is posed\n",
                        this->GetFullName().Get());
        }
        return;
    }
    curCharacter->SetAnimEnabled(this->animEnabled);
    const int frameId = int(renderContext->GetFrameId());
    // Poses at most once per frame per character; further calls in the same frame, for example for
    // another node of this animator, reuse the pose.
    if (curCharacter->GetLastFrameId() != frameId)
    {
        curCharacter->SetLastFrameId(frameId);
        const float time = this->GetTime(renderContext);
        nCharacterSet* characterSet = this->GetCharacterSet(renderContext);
        n_assert(characterSet);
        if (characterSet->IsDirty())
        {
            this->ApplyRequest(curCharacter, characterSet, time);
        }
        // an animation loaded after the context was made
        if (this->animation.isvalid() && curCharacter->GetAnimation() != this->animation.get())
        {
            curCharacter->SetAnimation(this->animation.get());
        }
        // The skeleton is posed at the channel time even after a requested clip turned out to be
        // missing.
        curCharacter->EvaluateSkeleton(time);
    }
    // The skeleton is handed over on every call, whether or not it was posed again this frame.
    this->HandOver(sceneNode, curCharacter);
}

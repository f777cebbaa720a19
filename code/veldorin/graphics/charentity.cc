//------------------------------------------------------------------------------
//  graphics/charentity.cc
//------------------------------------------------------------------------------
#include "graphics/charentity.h"
#include "character/ncharacter2.h"
#include "character/ncharacter3set.h"
#include "character/ncharacterset.h"
#include "graphics/animtable.h"
#include "graphics/charanimeventhandler.h"
#include "graphics/server.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"
#include "scene/ncharacter3node.h"
#include "scene/nskinanimator.h"
#include "variable/nvariableserver.h"

VL_IMPLEMENT_FACTORY(Graphics::CharEntity, Graphics::Entity)

namespace Graphics
{
namespace
{
/// a running overlay stops this long before its end, so that the base mix
/// fades in while the overlay still moves
const double OverlayStopLead = 0.3;
}

CharEntity::CharEntity() :
    baseAnimNames(0, 16),
    baseAnimWeights(0, 16),
    baseAnimStarted(0.0),
    baseAnimTimeOffset(0.0),
    baseAnimFadeIn(0.0),
    baseAnimPending(false),
    overlayAnimNames(0, 16),
    overlayAnimWeights(0, 16),
    overlayAnimStarted(0.0),
    overlayAnimDuration(0.0),
    overlayRestart(0),
    overlayAnimFadeIn(0.0),
    charSetVarIndex(-1),
    ostCharacter(0),
    characterSet(0),
    animEventHandler(0),
    character3Mode(false),
    character3NodePtr(0),
    reported(false)
{
    // Only the time offset and restart variables are added here. UpdateRenderContextVariables
    // fetches them by handle without a null check. The character and character-set pointer
    // variables are not added: OnActivate finds them among the local variables that loading the
    // resource put there.
    nVariableServer* varServer = nVariableServer::Instance();
    this->charPointerHandle = varServer->GetVariableHandle("charPointer");
    this->charSetPointerHandle = varServer->GetVariableHandle("charSetPointer");
    this->timeOffsetHandle = varServer->GetVariableHandle("timeOffset");
    this->restartAnimHandle = varServer->GetVariableHandle("chnRestartAnim");
    this->renderContext.AddVariable(nVariable(this->timeOffsetHandle, 0.0f));
    this->renderContext.AddVariable(nVariable(this->restartAnimHandle, 0));
}

// Because OnDeactivate leaves active false, the Entity destructor that runs afterwards skips its
// own deactivation.
CharEntity::~CharEntity()
{
    // the base destructor would only run the base deactivation
    if (this->active)
    {
        this->OnDeactivate();
    }
}

Entity::Type CharEntity::GetType() const
{
    return Shape;
}

//------------------------------------------------------------------------------
//  Activation
//------------------------------------------------------------------------------

void CharEntity::OnActivate()
{
    n_assert(0 == this->ostCharacter);
    n_assert(0 == this->animEventHandler);
    // The base activation loads the resource first, so the character variable already exists when
    // the context is searched just below.
    Entity::OnActivate();
    this->CreateAnimEventHandler();
    n_assert(0 != this->animEventHandler);

    nVariable* charVar = this->renderContext.FindLocalVar(this->charPointerHandle);
    if (charVar)
    {
        n_assert2(nVariable::Object == charVar->GetType(), "Object == this->type");
        this->ostCharacter = static_cast<nCharacter2*>(charVar->GetObj());
        n_assert(this->ostCharacter);
        this->ostCharacter->SetAnimEventHandler(this->animEventHandler);
    }
    this->animEventHandler->SetEntity(this);
    // An entity whose context holds no character stays active without one. Rendering then skips
    // every character step, and the animation calls assert.
    if (!this->ostCharacter)
    {
        return;
    }

    nSkinAnimator* skinAnimator = this->GetSkinAnimator();
    n_assert2(skinAnimator, "the character was made by its resource's skin animator");
    this->characterSet = skinAnimator->GetCharacterSet(&this->renderContext);
    n_assert2(this->characterSet, "the skin animator gives every render context a character set");
    // The index is kept so LoadSkinList can swap the set in place. If no variable holds this set,
    // it stays -1 and LoadSkinList asserts.
    for (int i = 0; i < this->renderContext.GetNumLocalVars(); i++)
    {
        const nVariable& var = this->renderContext.GetLocalVar(i);
        if (var.GetHandle() == this->charSetPointerHandle && var.GetObj() == this->characterSet)
        {
            this->charSetVarIndex = i;
            break;
        }
    }

    nKernelServer* kernel = nKernelServer::Instance();
    const nClass* character3SkinAnimatorClass = kernel->FindClass("ncharacter3skinanimator");
    n_assert2(0 != character3SkinAnimatorClass, "0 != nCharacter3SkinAnimatorClass");
    // Character-3 mode needs the skin animator to be of the character-3 class. The node used is
    // then the first character-3 node of the resource's subtree.
    if (skinAnimator->IsA(character3SkinAnimatorClass))
    {
        const nClass* character3NodeClass = kernel->FindClass("ncharacter3node");
        n_assert2(0 != character3NodeClass, "0 != nCharacter3NodeClass");
        nSceneNode* charParentNode = this->GetResourceNode();
        n_assert2(0 != charParentNode, "0 != charParentNode");
        nCharacter3Node* charNode = FindCharacter3Node(charParentNode, character3NodeClass);
        n_assert2(0 != charNode, "0 != charNode");
        this->character3NodePtr = charNode;
        this->character3Mode = true;
    }
}

void CharEntity::OnDeactivate()
{
    n_assert(this->animEventHandler);
    // The handler loses its entity first, so any event still emitted during teardown is dropped in
    // HandleEvent.
    this->animEventHandler->SetEntity(0);
    if (this->ostCharacter)
    {
        this->ostCharacter->SetAnimEventHandler(0);
        this->ostCharacter = 0;
    }
    // Everything that points into the render context is cleared before the base deactivation
    // unloads the resource.
    this->characterSet = 0;
    this->charSetVarIndex = -1;
    this->character3Mode = false;
    this->character3NodePtr = 0;
    this->DestroyAnimEventHandler();
    Entity::OnDeactivate();
}

// Virtual so a subclass can install a derived handler. Whatever it creates must leave
// animEventHandler set, because OnActivate asserts that it is.
void CharEntity::CreateAnimEventHandler()
{
    n_assert(0 == this->animEventHandler);
    this->animEventHandler = new CharAnimEventHandler;
    this->animEventHandler->SetEntity(this);
}

void CharEntity::DestroyAnimEventHandler()
{
    n_assert(0 != this->animEventHandler);
    // The handler is released rather than deleted, because its destructor is protected.
    this->animEventHandler->Release();
    this->animEventHandler = 0;
}

nSkinAnimator* CharEntity::GetSkinAnimator() const
{
    if (!this->ostCharacter)
    {
        return 0;
    }
    nObject* animator = this->ostCharacter->GetSkinAnimator();
    // The result is null both without a character and when the character's animator is not an
    // nskinanimator.
    return (animator && animator->IsA("nskinanimator")) ? static_cast<nSkinAnimator*>(animator) : 0;
}

nCharacter3Node* CharEntity::FindCharacter3Node(nSceneNode* node, const nClass* nodeClass)
{
    // the resource's own subtree only: its siblings are other resources
    if (node->GetClass() == nodeClass)
    {
        return static_cast<nCharacter3Node*>(node);
    }
    for (nRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        // A child that is not a scene node is skipped together with its whole subtree.
        nSceneNode* childNode = dynamic_cast<nSceneNode*>(child);
        nCharacter3Node* found = childNode ? FindCharacter3Node(childNode, nodeClass) : 0;
        if (found)
        {
            return found;
        }
    }
    return 0;
}

void CharEntity::ReportOnce(const nString& text)
{
    // One flag covers every message, so after the first report even a different later problem
    // stays silent for this entity.
    if (!this->reported)
    {
        this->reported = true;
        n_log_print("%s", text.Get());
    }
}

//------------------------------------------------------------------------------
//  Rendering
//------------------------------------------------------------------------------

void CharEntity::UpdateRenderContextVariables()
{
    Entity::UpdateRenderContextVariables();
    if (!this->ostCharacter)
    {
        return;
    }
    // While an overlay plays, the offset is 0 so the overlay starts from its beginning. Otherwise
    // the base mix's offset is used.
    const float timeOffset = this->IsOverlayAnimationActive() ? 0.0f : float(this->baseAnimTimeOffset);
    this->renderContext.GetVariable(this->timeOffsetHandle)->SetFloat(timeOffset);
    // The restart flag reaches the context for exactly one frame: SetOverlayAnimationMix sets it
    // to 1 and it is reset right after being written.
    this->renderContext.GetVariable(this->restartAnimHandle)->SetInt(this->overlayRestart);
    this->overlayRestart = 0;

    // The base already wrote the untouched transform. This overwrites it with the turn applied in
    // the model's own space before the entity's transform.
    matrix44 turned;
    turned.RotateY(N_PI);
    turned *= this->transform;
    this->renderContext.SetTransform(turned);
    if (this->shadowResource.IsLoaded())
    {
        this->shadowRenderContext.SetTransform(turned);
    }
}

void CharEntity::OnRenderBefore()
{
    if (this->ostCharacter)
    {
        const double now = this->GetEntityTime();
        // An overlay started at entity time 10.0 with duration 2.0 ends at 12.0, so it stops once
        // the entity time reaches 11.7.
        if (this->IsOverlayAnimationActive() && now >= this->GetOverlayEndTime() - OverlayStopLead)
        {
            this->StopOverlayAnimation(this->overlayAnimFadeIn);
            // A base mix set while the overlay played is now applied with its own fade-in. This
            // replaces the mix StopOverlayAnimation just applied with the overlay's fade-in.
            if (this->baseAnimPending && this->baseAnimNames.Size() > 0)
            {
                n_assert(this->baseAnimWeights.Size() == this->baseAnimNames.Size());
                this->ApplyAnimationMix(this->baseAnimNames, this->baseAnimWeights, this->baseAnimFadeIn);
                this->baseAnimPending = false;
            }
        }
        // Events are emitted for the last frame measured in entity time. With a frame of 0.02 s,
        // timeFactor 2 and now at 5.0, the window runs from 4.96 to 5.0.
        const float frameTime = float(Server::Instance()->GetFrameTime());
        const float t = float(now);
        this->ostCharacter->EmitAnimEvents(t - frameTime * this->timeFactor, t);
    }
    if (this->character3Mode)
    {
        n_assert(this->character3NodePtr);
        // The box is taken from the node every frame and marked dirty, so the next GetBox
        // recomputes the global box from it.
        this->localBox = this->character3NodePtr->GetLocalBox();
        this->globalBoxDirty = true;
    }
}

//------------------------------------------------------------------------------
//  Animations
//------------------------------------------------------------------------------

bool CharEntity::CheckFirstClip(const nArray<nString>& animNames, const nArray<float>& animWeights,
                                const char* caller, float* clipDuration)
{
    // Only the first name is checked here. Unknown later names are skipped with a log line in
    // ApplyAnimationMix.
    n_assert(animNames.Size() >= 1);
    n_assert(animWeights.Size() >= 1);
    n_assert2(animWeights.Size() == animNames.Size(), "one weight per animation name");
    n_assert2(this->ostCharacter, "a character entity's resource must be a skinned character");
    n_assert(0 != this->characterSet);
    nSkinAnimator* skinAnimator = this->GetSkinAnimator();
    n_assert(0 != skinAnimator);
    nString text;
    if (!AnimTable::HasInstance() || !AnimTable::Instance()->IsOpen())
    {
        text.Format("Graphics::CharEntity::%s(): no animation table is open, '%s' of '%s' is not played\n", caller,
                    animNames[0].Get(), this->GetResourceName().Get());
        this->ReportOnce(text);
        return false;
    }
    if (this->animSet.IsEmpty())
    {
        text.Format("Graphics::CharEntity::%s(): '%s' has no anim set, '%s' is not played\n", caller,
                    this->GetResourceName().Get(), animNames[0].Get());
        this->ReportOnce(text);
        return false;
    }
    // An empty first name, or a first clip the skin animator lacks, fails silently, without any
    // report.
    if (animNames[0].IsEmpty())
    {
        return false;
    }
    const AnimTable::AnimInfo& clip = AnimTable::Instance()->Lookup(this->animSet, animNames[0], true);
    const int clipIndex = skinAnimator->GetClipIndexByName(clip.GetAnimName());
    if (-1 == clipIndex)
    {
        return false;
    }
    if (clipDuration)
    {
        *clipDuration = skinAnimator->GetClipDuration(clipIndex);
    }
    return true;
}

void CharEntity::ApplyAnimationMix(const nArray<nString>& animNames, const nArray<float>& animWeights,
                                   double fadeIn)
{
    n_assert(animNames.Size() >= 1);
    n_assert(animWeights.Size() >= 1);
    n_assert(this->ostCharacter);
    n_assert(0 != this->characterSet);
    nSkinAnimator* skinAnimator = this->GetSkinAnimator();
    n_assert(0 != skinAnimator);
    // The set is rebuilt from scratch each time. Weights go in as given, without normalising. If
    // every name is skipped, the set is left with no clips.
    this->characterSet->ClearClips();
    this->characterSet->SetDirty(true);
    this->characterSet->SetFadeInTime(float(fadeIn));
    const AnimTable* animTable = AnimTable::Instance();
    for (int i = 0; i < animNames.Size(); i++)
    {
        if (animNames[i].IsEmpty())
        {
            continue;
        }
        const AnimTable::AnimInfo& clip = animTable->Lookup(this->animSet, animNames[i], true);
        // the skin animator would end the program for a clip it lacks
        if (-1 == skinAnimator->GetClipIndexByName(clip.GetAnimName()))
        {
            n_log_print("Graphics::CharEntity: '%s' has no clip '%s' for '%s' of anim set '%s'\n",
                        this->GetResourceName().Get(), clip.GetAnimName().Get(), animNames[i].Get(),
                        this->animSet.Get());
            continue;
        }
        this->characterSet->AddClip(clip.GetAnimName(), animWeights[i]);
    }
}

void CharEntity::SetBaseAnimationMix(const nArray<nString>& animNames, const nArray<float>& animWeights,
                                     double fadeIn, double timeOffset)
{
    // A rejected mix leaves the stored base mix and any pending flag untouched.
    if (!this->CheckFirstClip(animNames, animWeights, "SetBaseAnimationMix", 0))
    {
        return;
    }
    this->baseAnimNames = animNames;
    this->baseAnimWeights = animWeights;
    this->baseAnimStarted = this->GetEntityTime();
    this->baseAnimFadeIn = fadeIn;
    this->baseAnimTimeOffset = timeOffset;
    // During an overlay the mix is only stored. OnRenderBefore applies it when the overlay stops
    // itself.
    if (this->IsOverlayAnimationActive())
    {
        this->baseAnimPending = true;
    }
    else
    {
        this->ApplyAnimationMix(this->baseAnimNames, this->baseAnimWeights, fadeIn);
    }
}

void CharEntity::SetOverlayAnimationMix(const nArray<nString>& animNames, const nArray<float>& animWeights,
                                        double fadeIn, double duration)
{
    float clipDuration = 0.0f;
    if (!this->CheckFirstClip(animNames, animWeights, "SetOverlayAnimationMix", &clipDuration))
    {
        return;
    }
    this->overlayAnimNames = animNames;
    this->overlayAnimWeights = animWeights;
    this->overlayAnimStarted = this->GetEntityTime();
    // An explicit duration wins. Otherwise, for a 2.0 s clip with a fade-in of 0.2 and timeFactor
    // 2, the duration is (2.0 - 0.2) / 2 = 0.9. A timeFactor of 0 or less gives 0, so the next
    // OnRenderBefore already stops the overlay.
    if (duration > 0.0)
    {
        this->overlayAnimDuration = duration;
    }
    else if (this->timeFactor > 0.0f)
    {
        this->overlayAnimDuration = n_max((double(clipDuration) - fadeIn) / double(this->timeFactor), 0.0);
    }
    else
    {
        this->overlayAnimDuration = 0.0;
    }
    this->overlayAnimFadeIn = fadeIn;
    this->overlayRestart = 1;
    this->ApplyAnimationMix(this->overlayAnimNames, this->overlayAnimWeights, fadeIn);
}

void CharEntity::StopOverlayAnimation(double fadeIn)
{
    // Clearing the names is what makes IsOverlayAnimationActive false. The restart flag is cleared
    // so a restart not yet written is never sent.
    this->overlayAnimNames.Clear();
    this->overlayAnimWeights.Clear();
    this->overlayRestart = 0;
    // Without a base mix, the character set keeps the overlay's clips.
    if (this->baseAnimNames.Size() > 0)
    {
        this->ApplyAnimationMix(this->baseAnimNames, this->baseAnimWeights, fadeIn);
    }
}

bool CharEntity::IsPlaying(const nArray<nString>& mix, const nString& animName)
{
    // Only the first name is compared. Weights and the other names of the mix are ignored.
    return mix.Size() > 0 && mix[0] == animName;
}

void CharEntity::SetBaseAnimation(const nString& animName, double fadeIn, double timeOffset, bool onlyIfNew)
{
    n_assert(animName.IsValid());
    // Without onlyIfNew, the same animation is set again and restarts with the new fade-in.
    if (!(onlyIfNew && IsPlaying(this->baseAnimNames, animName)))
    {
        this->SetBaseAnimationMix(nArray<nString>(1, 0, animName), nArray<float>(1, 0, 1.0f), fadeIn, timeOffset);
    }
}

void CharEntity::SetOverlayAnimation(const nString& animName, double fadeIn, double duration, bool onlyIfNew)
{
    n_assert(animName.IsValid());
    if (!(onlyIfNew && IsPlaying(this->overlayAnimNames, animName)))
    {
        this->SetOverlayAnimationMix(nArray<nString>(1, 0, animName), nArray<float>(1, 0, 1.0f), fadeIn, duration);
    }
}

nString CharEntity::GetBaseAnimation() const
{
    // A copy is returned, so it stays valid after the mix changes.
    return (this->baseAnimNames.Size() > 0) ? this->baseAnimNames[0] : nString();
}

//------------------------------------------------------------------------------
//  Skeleton and skins
//------------------------------------------------------------------------------

void CharEntity::EvaluateSkeleton()
{
    if (this->ostCharacter)
    {
        // Without a character, nothing is posed.
        this->ostCharacter->EvaluateSkeleton(float(this->GetEntityTime()));
    }
}

int CharEntity::GetJointIndexByName(const nString& name) const
{
    n_assert(name.IsValid());
    if (!this->ostCharacter)
    {
        return -1;
    }
    return this->ostCharacter->GetSkeleton().GetJointIndexByName(name);
}

const matrix44& CharEntity::GetJointMatrix(int index) const
{
    if (!this->ostCharacter)
    {
        // A static identity is returned, so the reference outlives the call.
        static const matrix44 identity;
        return identity;
    }
    return this->ostCharacter->GetSkeleton().GetJointAt(index).GetWorldMatrix();
}

void CharEntity::LoadSkinList(const nString& fileName)
{
    n_assert(fileName.IsValid());
    n_assert2(this->character3Mode && this->character3NodePtr, "CharEntity has Character 3 Resource");
    n_assert2(this->charSetVarIndex >= 0, "the character set's variable was found at activation");
    nCharacter3Node* node = this->character3NodePtr;
    // The node's resources are loaded on demand, because the new set is built from the node's skin
    // names, variations and paths.
    if (!node->AreResourcesValid())
    {
        node->LoadResources();
    }
    nCharacter3Set* set = new nCharacter3Set;
    set->Init(node->GetSkinNames(), node->GetAvailableVariations());
    set->LoadSkinList(node->GetSkinPaths(), fileName);

    nVariable& var = this->renderContext.GetLocalVar(this->charSetVarIndex);
    nCharacterSet* previous = static_cast<nCharacterSet*>(var.GetObj());
    // The new set goes into the variable before the old one is released, so the variable never
    // holds a released set. From here on, characterSet and the context share the new set.
    var.SetObj(set);
    if (previous)
    {
        previous->Release();
    }
    this->characterSet = set;
    this->skinListFileName = fileName;
}
}

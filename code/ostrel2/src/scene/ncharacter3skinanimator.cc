//------------------------------------------------------------------------------
//  nCharacter3SkinAnimator
//------------------------------------------------------------------------------
#include "scene/ncharacter3skinanimator.h"
#include "anim2/ncombinedanimation.h"
#include "anim2/nanimstateinfo.h"
#include "character/ncharacter2.h"
#include "character/ncharacter3set.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"
#include "scene/nrendercontext.h"

// the commands are those of the skin animator
N_IMPLEMENT_CLASS(nCharacter3SkinAnimator, "nskinanimator")

namespace
{
/// the moment of a variation file that holds its joint scales
const float VariationPoseTime = 30.0f;
}

// currentVariation -1 means no variation, which makes Animate use unit joint scales.
nCharacter3SkinAnimator::nCharacter3SkinAnimator() :
    variationAnims(0, 16),
    animationAnims(0, 16),
    animationNames(0, 16),
    variationNames(0, 16),
    variationJoints(0, 16),
    currentVariation(-1)
{
}

nCharacter3SkinAnimator::~nCharacter3SkinAnimator()
{
    // the references went back with UnloadResources()
    this->combinedAnimation.invalidate();
    this->variationAnims.Delete();
    this->animationAnims.Delete();
}

nCharacterSet* nCharacter3SkinAnimator::CreateCharacterSet()
{
    // The set kind that Animate casts to when it reads the current variation.
    return new nCharacter3Set;
}

void nCharacter3SkinAnimator::ReleaseCharacterSet(nRenderContext* renderContext)
{
    nSkinAnimator::ReleaseCharacterSet(renderContext);
}

void nCharacter3SkinAnimator::ReportMissingClip(const nString& clipName)
{
    nRoot* parent = this->GetParent();
    n_assert(parent);
    // A missing clip is treated as a fatal error that names the clip and the parent resource.
    n_fatal_error("nCharacter3SkinAnimator::Animate(): Requested clip \"%s\" does not exist on resource \"%s\".\n",
                  clipName.Get(), parent->GetName());
}

//------------------------------------------------------------------------------
//  Loading
//------------------------------------------------------------------------------

void nCharacter3SkinAnimator::LoadAnimations(const nString& dirName, nArray<nString>& names,
                                            nArray<nRef<nAnimation>>& anims)
{
    // Only ".oax2" and ".oanim2" files are kept. Each name is the file name without its extension,
    // appended at the same index as its animation, and a file that fails to load is a fatal error.
    const nArray<nString> files = nFileServer2::Instance()->ListFiles(dirName);
    for (int i = 0; i < files.Size(); i++)
    {
        const nString& path = files[i];
        if (!path.CheckExtension("oax2") && !path.CheckExtension("oanim2"))
        {
            continue;
        }
        n_log_print("Loading animation %s...\n", path.Get());
        nString name = path.FileNamePart();
        name.StripExtension();
        names.Append(name);
        // a file of its own, shared with nobody: an empty name is made unique
        nAnimation* anim = static_cast<nAnimation*>(
            nResourceServer::Instance()->NewResource("nmemoryanimation", "", nResource::Animation));
        anim->SetFilename(path);
        if (!anim->Load())
        {
            n_fatal_error("nCharacter3SkinAnimator: Error loading anim file '%s'\n", path.Get());
        }
        anims.Append(nRef<nAnimation>(anim));
    }
}

void nCharacter3SkinAnimator::ReleaseAnimations(nArray<nRef<nAnimation>>& anims)
{
    for (int i = 0; i < anims.Size(); i++)
    {
        if (anims[i].isvalid())
        {
            // The reference is invalidated before the release, and the array is emptied
            // afterwards.
            nAnimation* anim = anims[i].get();
            anims[i].invalidate();
            anim->Release();
        }
    }
    anims.Clear();
}

void nCharacter3SkinAnimator::PoseVariation(nAnimation* variation, nFixedArray<nCharJoint>& joints)
{
    n_assert(variation);
    nCharacter2* prototype = this->character;
    // This replaces the prototype character's animation, so LoadResources must set the combined
    // animation back after posing. Clip 0 at full weight with no fade is then evaluated at the
    // pose moment.
    prototype->SetAnimation(variation);
    nAnimStateInfo state;
    state.BeginClips(1);
    state.SetClip(0, this->clips[0], 1.0f);
    state.EndClips();
    state.SetFadeInTime(0.0f);
    state.SetStateStarted(0.0f);
    const bool posed = prototype->SetActiveState(state);
    prototype->EvaluateSkeleton(VariationPoseTime);

    const nCharSkeleton& skeleton = prototype->GetSkeleton();
    joints.SetSize(skeleton.GetNumJoints());
    for (int i = 0; i < skeleton.GetNumJoints(); i++)
    {
        // Joints are copied whole, but only their scales are read later in Animate.
        joints[i] = skeleton.GetJointAt(i);
        // a copy outside the skeleton: its parent pointer would dangle
        joints[i].SetParentJoint(nullptr);
        if (!posed)
        {
            // a variation that does not fit the skeleton scales nothing
            joints[i].SetScale(vector3(1.0f, 1.0f, 1.0f));
        }
    }
}

bool nCharacter3SkinAnimator::LoadResources()
{
    if (this->AreResourcesValid())
    {
        return true;
    }
    // the scene node's part only: the animation is not a file of its own
    if (!nAnimator::LoadResources())
    {
        return false;
    }
    nRoot* parent = this->GetParent();
    n_assert(parent);
    const nString characterName = parent->GetName();
    // a load after SetAnim() without an unload starts afresh as well
    this->ReleaseAnimations(this->animationAnims);
    this->ReleaseAnimations(this->variationAnims);
    this->animationNames.Clear();
    this->variationNames.Clear();

    nString dirName;
    dirName.Format("anims:characters/%s/animations", characterName.Get());
    this->LoadAnimations(dirName, this->animationNames, this->animationAnims);
    dirName.Format("anims:characters/%s/variations", characterName.Get());
    this->LoadAnimations(dirName, this->variationNames, this->variationAnims);

    // one resource of all clips, shared by every animator of the character
    nString combinedName = characterName;
    combinedName.Append("_c3anim");
    // The resource is named after the character, so each animator of that character gets the same
    // one. Clearing it and adding the files again rebuilds that shared resource on every load.
    nResource* rsrc = nResourceServer::Instance()->NewResource("ncombinedanimation", combinedName, nResource::Animation);
    nCombinedAnimation* combined = dynamic_cast<nCombinedAnimation*>(rsrc);
    n_assert2(combined, "the animation resource of the character's clips is a combined animation");
    combined->ClearAnimations();
    for (int i = 0; i < this->animationAnims.Size(); i++)
    {
        combined->AddAnimation(static_cast<nMemoryAnimation*>(this->animationAnims[i].get()));
    }
    combined->Combine();
    if (!combined->IsLoaded())
    {
        combined->Load();
    }
    this->combinedAnimation = combined;
    // the combined animation holds copies of the files' keys
    this->ReleaseAnimations(this->animationAnims);

    this->UnloadAnim();
    // The skin animator's own animation reference now holds the combined animation, and its unload
    // gives it back.
    this->animation = combined;

    const int numClips = this->animationNames.Size();
    // Without a skeleton no clips are set, and that in turn makes the variations below be skipped
    // as well.
    if (numClips > 0 && 0 == this->GetNumJoints())
    {
        n_log_print("nCharacter3SkinAnimator: '%s' defines no skeleton, so its %d clip files are not used\n",
                    this->GetFullName().Get(), numClips);
        this->BeginClips(0);
    }
    else
    {
        this->BeginClips(numClips);
        for (int i = 0; i < numClips; i++)
        {
            // Clip i uses group i of the combined animation and is named after file i.
            this->SetClip(i, i, this->animationNames[i]);
        }
    }

    this->variationJoints.Clear();
    // PoseVariation needs clip 0. For example, 3 variation files with 0 clips leave no variation
    // names and no variation joints, so Animate applies unit scales.
    if (this->variationAnims.Size() > 0 && 0 == this->clips.Size())
    {
        n_log_print("nCharacter3SkinAnimator: '%s' has no clips to pose its %d variations with, they are skipped\n",
                    this->GetFullName().Get(), this->variationAnims.Size());
        this->variationNames.Clear();
    }
    else
    {
        for (int i = 0; i < this->variationAnims.Size(); i++)
        {
            nFixedArray<nCharJoint> joints;
            this->PoseVariation(this->variationAnims[i].get(), joints);
            this->variationJoints.Append(joints);
        }
    }
    // Only the posed joint scales are kept after this; the variation files themselves are
    // released.
    this->ReleaseAnimations(this->variationAnims);

    // Puts back the combined animation after PoseVariation swapped it out for each variation.
    this->character->SetAnimation(combined);
    return true;
}

void nCharacter3SkinAnimator::UnloadResources()
{
    if (!this->AreResourcesValid())
    {
        return;
    }
    // gives the one reference to the combined animation back, through
    // the skin animator's animation
    nSkinAnimator::UnloadResources();
    // The lists are released again here for the case where a load stopped partway through.
    this->ReleaseAnimations(this->animationAnims);
    this->ReleaseAnimations(this->variationAnims);
    this->combinedAnimation.invalidate();
    this->animationNames.Clear();
    this->variationNames.Clear();
    this->variationJoints.Clear();
}

//------------------------------------------------------------------------------
//  Posing
//------------------------------------------------------------------------------

void nCharacter3SkinAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    n_assert(sceneNode);
    n_assert(renderContext);
    n_assert(nVariable::InvalidHandle != this->channelVarHandle);
    nCharacter2* curCharacter = this->GetCharacter(renderContext);
    if (!curCharacter)
    {
        // Without a character, the plain skin animator handles the node.
        nSkinAnimator::Animate(sceneNode, renderContext);
        return;
    }
    nCharacterSet* characterSet = this->GetCharacterSet(renderContext);
    n_assert(characterSet);
    const nCharacter3Set* character3Set = dynamic_cast<const nCharacter3Set*>(characterSet);
    this->currentVariation = character3Set ? character3Set->GetCurrentVariation() : -1;

    const int frameId = int(renderContext->GetFrameId());
    // The frame id guards the work, so each character is evaluated at most once per frame, even
    // when several nodes share it.
    if (curCharacter->GetLastFrameId() != frameId)
    {
        curCharacter->SetLastFrameId(frameId);
        const float time = this->GetTime(renderContext);
        if (characterSet->IsDirty())
        {
            this->ApplyRequest(curCharacter, characterSet, time);
        }
        if (this->animation.isvalid() && curCharacter->GetAnimation() != this->animation.get())
        {
            curCharacter->SetAnimation(this->animation.get());
        }
        curCharacter->EvaluateSkeleton(time);

        nCharSkeleton& skeleton = curCharacter->GetSkeleton();
        const int numJoints = skeleton.GetNumJoints();
        const nFixedArray<nCharJoint>* varJoints = nullptr;
        if (this->currentVariation >= 0 && this->currentVariation < this->variationJoints.Size())
        {
            varJoints = &this->variationJoints[this->currentVariation];
            // the skeleton was defined anew after the variations were posed
            if (varJoints->Size() != numJoints)
            {
                varJoints = nullptr;
            }
        }
        const vector3 unitScale(1.0f, 1.0f, 1.0f);
        for (int i = 0; i < numJoints; i++)
        {
            nCharJoint& joint = skeleton.GetJointAt(i);
            const vector3& scale = varJoints ? (*varJoints)[i].GetScale() : unitScale;
            // The scale is written only when it differs from the joint's current variation scale.
            if (!(joint.GetVariationScale() == scale))
            {
                joint.SetVariationScale(scale);
            }
        }
        // Evaluated again so that the new variation scales take effect on the skeleton.
        skeleton.Evaluate();
    }
    // Handed over on every call, including repeat calls within a frame that skip evaluation.
    this->HandOver(sceneNode, curCharacter);
}

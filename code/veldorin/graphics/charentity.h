#ifndef GRAPHICS_CHARENTITY_H
#define GRAPHICS_CHARENTITY_H
//------------------------------------------------------------------------------
//  Graphics::CharEntity
//
//  The graphics entity of an animated, skinned character. Its resource's
//  skin animator gives the render context an engine character and a
//  character set; the entity plays a base mix of logical animations
//  ("Idle", "Walk" ...) and, over it, an overlay mix that ends by itself,
//  by writing the clips the animation table names for its anim set into
//  the set. Every rendered frame it passes the character's animation
//  events to its handler, which turns them into sound and effect messages.
//
//  A character of the third kind (a character-3 node with skins) also
//  takes skin lists, which say what it wears.
//
//  The engine characters stand turned by 180 degrees about y against the
//  framework's: the render contexts get the turn before the transform.
//------------------------------------------------------------------------------
#include "graphics/entity.h"
#include "util/narray.h"
#include "util/nstring.h"
#include "variable/nvariable.h"

class nCharacter2;
class nCharacter3Node;
class nCharacterSet;
class nClass;
class nSceneNode;
class nSkinAnimator;

namespace Graphics
{
class CharAnimEventHandler;

class CharEntity : public Entity
{
    VL_DECLARE_FACTORY(CharEntity)
public:
    CharEntity();
    virtual ~CharEntity();

    Type GetType() const override;
    /// loads the resource, finds the engine character and gives it the
    /// event handler
    void OnActivate() override;
    /// takes the handler from the character again
    void OnDeactivate() override;
    /// ends a finished overlay, then emits the frame's animation events
    void OnRenderBefore() override;
    /// the time offset, the overlay restart, the turned transform
    void UpdateRenderContextVariables() override;
    virtual void CreateAnimEventHandler();
    virtual void DestroyAnimEventHandler();

    /// the column of every table lookup
    void SetAnimSet(const nString& s) { this->animSet = s; }
    const nString& GetAnimSet() const { return this->animSet; }

    /// a logical animation of weight 1; onlyIfNew keeps one already playing
    void SetBaseAnimation(const nString& animName, double fadeIn, double timeOffset, bool onlyIfNew);
    void SetOverlayAnimation(const nString& animName, double fadeIn, double duration, bool onlyIfNew);
    /// the base mix, played now or, while an overlay plays, after it; a mix
    /// whose first clip the character lacks changes nothing
    void SetBaseAnimationMix(const nArray<nString>& animNames, const nArray<float>& animWeights, double fadeIn,
                             double timeOffset);
    /// plays over the base mix for the duration (0 or less: the first
    /// clip's length less the fade-in)
    void SetOverlayAnimationMix(const nArray<nString>& animNames, const nArray<float>& animWeights, double fadeIn,
                                double duration);
    /// back to the base mix
    void StopOverlayAnimation(double fadeIn);
    /// the first base name, empty when none
    nString GetBaseAnimation() const;
    bool IsOverlayAnimationActive() const { return this->overlayAnimNames.Size() > 0; }
    /// the entity time the overlay ends at (0.3 s before that it stops)
    double GetOverlayEndTime() const { return this->overlayAnimStarted + this->overlayAnimDuration; }

    /// poses the character at the entity time
    void EvaluateSkeleton();
    /// -1 without a character or such a joint
    int GetJointIndexByName(const nString& name) const;
    /// the joint in the character's space; identity without a character
    const matrix44& GetJointMatrix(int index) const;

    /// a character-3 character wears the skins the file lists
    void LoadSkinList(const nString& fileName);
    const nString& GetSkinListFileName() const { return this->skinListFileName; }
    nCharacterSet* GetCharacterSet() const { return this->characterSet; }
    bool IsCharacter3() const { return this->character3Mode; }
    nCharacter2* GetOstCharacter() const { return this->ostCharacter; }
    CharAnimEventHandler* GetAnimEventHandler() const { return this->animEventHandler; }

private:
    /// the skin animator of the character, null without one
    nSkinAnimator* GetSkinAnimator() const;
    /// whether the clip of the mix's first name is the character's; reports
    /// why a mix cannot be played
    bool CheckFirstClip(const nArray<nString>& animNames, const nArray<float>& animWeights, const char* caller,
                        float* clipDuration);
    /// the clips of the names into the character set
    void ApplyAnimationMix(const nArray<nString>& animNames, const nArray<float>& animWeights, double fadeIn);
    /// the character-3 node of the resource, searched depth first
    static nCharacter3Node* FindCharacter3Node(nSceneNode* node, const nClass* nodeClass);
    /// whether the mix's first name is that one
    static bool IsPlaying(const nArray<nString>& mix, const nString& animName);
    /// a line in the log once per entity
    void ReportOnce(const nString& text);

    nString animSet;
    nArray<nString> baseAnimNames;
    nArray<float> baseAnimWeights;
    double baseAnimStarted;
    double baseAnimTimeOffset;
    double baseAnimFadeIn;
    bool baseAnimPending;
    nArray<nString> overlayAnimNames;
    nArray<float> overlayAnimWeights;
    double overlayAnimStarted;
    double overlayAnimDuration;
    int overlayRestart;
    double overlayAnimFadeIn;

    nVariable::Handle charPointerHandle;
    nVariable::Handle charSetPointerHandle;
    nVariable::Handle timeOffsetHandle;
    nVariable::Handle restartAnimHandle;
    /// index of the character set among the render context's local variables
    int charSetVarIndex;

    nCharacter2* ostCharacter;
    nCharacterSet* characterSet;
    CharAnimEventHandler* animEventHandler;
    bool character3Mode;
    nCharacter3Node* character3NodePtr;
    nString skinListFileName;
    bool reported;
};
}
#endif

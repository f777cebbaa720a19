#ifndef PROPERTIES_ACTORGRAPHICSPROPERTY_H
#define PROPERTIES_ACTORGRAPHICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::ActorGraphicsProperty
//
//  The graphics of an animated character: one Graphics::CharEntity of the
//  entity's resource, playing the logical animations of its anim set
//  (Attr::AnimSet) on request. A character of the third kind (resource
//  "characters/<name>/skeleton") wears the character set named by
//  Attr::CharacterSet, a skin list in the character's folder, and shows
//  and hides single skins on request. Attachments are further graphics
//  entities that follow a joint of the skeleton every rendered frame.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "graphics/charentity.h"
#include "mathlib/matrix.h"
#include "properties/graphicsproperty.h"
#include "util/narray.h"

namespace Message
{
class GfxSetAnimation;
}

namespace Properties
{
class ActorGraphicsProperty : public GraphicsProperty
{
    VL_DECLARE_FACTORY(ActorGraphicsProperty)
public:
    ActorGraphicsProperty();
    /// every attachment must have gone with the deactivation
    virtual ~ActorGraphicsProperty();

    /// animation, skin, character set and attachment messages, the
    /// transform, and the graphics property's
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// the graphics property's, then no anim set and no character set
    void SetupDefaultAttributes() override;
    /// attachments it made leave the level, then the character
    void OnDeactivate() override;
    /// the frame's messages, then the attachments follow their joints
    void OnRender() override;
    /// the character entity, attached, wearing its character set
    void SetupGraphicsEntity() override;

    /// the character entity; none is fatal
    Graphics::CharEntity* GetCharEntity() const;
    bool HasCharEntity() const { return this->graphicsEntities.Size() > 0; }

    /// a resource (or an entity placed by the caller) that follows a joint
    void AddAttachment(const nString& jointName, const nString& gfxResName, const matrix44& offset,
                       Graphics::Entity* gfxEntity);
    void RemoveAttachment(const nString& jointName);
    int GetNumAttachments() const { return this->attachments.Size(); }
    Graphics::Entity* GetAttachmentEntityAt(int index) const { return this->attachments[index].graphicsEntity; }
    /// the skin list of that name in the character's folder
    void SetCharacterSet(const nString& characterSetName);

private:
    struct Attachment
    {
        Attachment() : jointIndex(-1), ownsEntity(false) {}
        int jointIndex;
        Ptr<Graphics::Entity> graphicsEntity;
        matrix44 offset;
        /// made here, so it leaves the level with the attachment
        bool ownsEntity;
    };

    void SetAnimation(Message::GfxSetAnimation* msg);
    /// index of the first attachment at the joint, -1 when none
    int FindAttachment(const nString& jointName) const;
    /// every attachment placed at its joint
    void UpdateAttachments();
    /// shows or hides a skin of a character of the third kind
    void SetSkinVisible(const nString& skinName, bool visible);
    /// "gfxlib:<folder>skinlists/<name>.xml" for a resource of the form
    /// "characters/<character>/skeleton"; empty for any other resource
    static nString SkinListFileName(const nString& resourceName, const nString& characterSetName);

    nArray<Attachment> attachments;
};
}
#endif

//------------------------------------------------------------------------------
//  properties/actorgraphicsproperty.cc
//------------------------------------------------------------------------------
#include "properties/actorgraphicsproperty.h"

#include "attr/attributes.h"
#include "character/ncharacter3set.h"
#include "game/entity.h"
#include "graphics/gfxaddattachment.h"
#include "graphics/server.h"
#include "mathlib/nmath.h"
#include "msg/gfxaddskin.h"
#include "msg/gfxremattachment.h"
#include "msg/gfxremskin.h"
#include "msg/gfxsetanimation.h"
#include "msg/gfxsetcharacterset.h"
#include "msg/updatetransform.h"

VL_IMPLEMENT_FACTORY(Properties::ActorGraphicsProperty, Properties::GraphicsProperty)

namespace Properties
{
ActorGraphicsProperty::ActorGraphicsProperty() :
    attachments(0, 16)
{
}

ActorGraphicsProperty::~ActorGraphicsProperty()
{
    // OnDeactivate clears the list; a property destroyed without deactivation fails here.
    n_assert2(this->attachments.Size() == 0, "this->attachments.Size() == 0");
}

bool ActorGraphicsProperty::Accepts(Message::Msg* msg)
{
    n_assert2(msg, "msg");
    if (msg->CheckId(Message::GfxAddAttachment::Id) || msg->CheckId(Message::GfxRemAttachment::Id) ||
        msg->CheckId(Message::GfxSetAnimation::Id) || msg->CheckId(Message::GfxAddSkin::Id) ||
        msg->CheckId(Message::GfxRemSkin::Id) || msg->CheckId(Message::GfxSetCharacterSet::Id) ||
        msg->CheckId(Message::UpdateTransform::Id))
    {
        // These messages are accepted even when there is no character entity; HandleMessage
        // decides what to do with them.
        return true;
    }
    return GraphicsProperty::Accepts(msg);
}

void ActorGraphicsProperty::HandleMessage(Message::Msg* msg)
{
    n_assert2(msg, "msg");
    // Without a character entity, for example when the resource is empty, every message except
    // UpdateTransform goes to the base handler instead of to code that would assert on the missing
    // character.
    if (!this->HasCharEntity() && !msg->CheckId(Message::UpdateTransform::Id))
    {
        // an entity without a resource has no character to change
        GraphicsProperty::HandleMessage(msg);
        return;
    }
    if (msg->CheckId(Message::GfxAddAttachment::Id))
    {
        Message::GfxAddAttachment* add = static_cast<Message::GfxAddAttachment*>(msg);
        // When the message carries no entity, null is passed and AddAttachment creates one from
        // gfxResName instead.
        Graphics::Entity* gfxEntity = add->gfxEntity.isvalid() ? add->gfxEntity.get() : nullptr;
        this->AddAttachment(add->jointName, add->gfxResName, add->offset, gfxEntity);
    }
    else if (msg->CheckId(Message::GfxRemAttachment::Id))
    {
        this->RemoveAttachment(static_cast<Message::GfxRemAttachment*>(msg)->jointName);
    }
    else if (msg->CheckId(Message::GfxSetAnimation::Id))
    {
        this->SetAnimation(static_cast<Message::GfxSetAnimation*>(msg));
    }
    else if (msg->CheckId(Message::GfxAddSkin::Id))
    {
        this->SetSkinVisible(static_cast<Message::GfxAddSkin*>(msg)->skinName, true);
    }
    else if (msg->CheckId(Message::GfxRemSkin::Id))
    {
        this->SetSkinVisible(static_cast<Message::GfxRemSkin*>(msg)->skinName, false);
    }
    else if (msg->CheckId(Message::GfxSetCharacterSet::Id))
    {
        this->SetCharacterSet(static_cast<Message::GfxSetCharacterSet*>(msg)->characterSetName);
    }
    else if (msg->CheckId(Message::UpdateTransform::Id))
    {
        // the character follows whatever its physics does
        if (this->HasCharEntity())
        {
            // The base handler never sees UpdateTransform; only the character entity is moved.
            this->GetCharEntity()->SetTransform(static_cast<Message::UpdateTransform*>(msg)->transform);
        }
    }
    else
    {
        GraphicsProperty::HandleMessage(msg);
    }
}

void ActorGraphicsProperty::SetupDefaultAttributes()
{
    GraphicsProperty::SetupDefaultAttributes();
    // Empty defaults mean SetupGraphicsEntity logs a missing anim set and the character plays
    // nothing until the attribute is set.
    this->GetEntity()->SetString(Attr::AnimSet, "");
    this->GetEntity()->SetString(Attr::CharacterSet, "");
}

void ActorGraphicsProperty::OnDeactivate()
{
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    n_assert2(graphicsLevel, "graphicsLevel");
    for (int i = 0; i < this->attachments.Size(); i++)
    {
        Graphics::Entity* entity = this->attachments[i].graphicsEntity;
        // Only entities created by AddAttachment, and only those still in a level cell, are
        // removed; entities supplied by the caller stay where they are.
        if (this->attachments[i].ownsEntity && entity->GetCell())
        {
            graphicsLevel->RemoveEntity(entity);
        }
    }
    // Clearing the list drops the references and satisfies the destructor's assertion.
    this->attachments.Clear();
    GraphicsProperty::OnDeactivate();
}

void ActorGraphicsProperty::OnRender()
{
    // Messages are handled first, so an attachment added this frame is already placed and shown in
    // the same frame.
    this->HandlePendingMessages();
    this->UpdateAttachments();
}

Graphics::CharEntity* ActorGraphicsProperty::GetCharEntity() const
{
    n_assert2(this->graphicsEntities.Size() > 0 && this->graphicsEntities[0]->IsA(&Graphics::CharEntity::RTTI),
              "this->graphicsEntities[0]->IsA(Graphics::CharEntity::RTTI)");
    // SetupGraphicsEntity appends the character entity to an empty list, which makes it index 0.
    return static_cast<Graphics::CharEntity*>(this->graphicsEntities[0].get());
}

nString ActorGraphicsProperty::SkinListFileName(const nString& resourceName, const nString& characterSetName)
{
    nArray<nString> parts;
    resourceName.Tokenize("/", parts);
    // For example, "characters/knight/skeleton" passes. "props/box" and
    // "characters/knight/skeleton/lod" do not, and the caller then gets an empty name.
    if (parts.Size() != 3 || parts[0] != "characters" || parts[2] != "skeleton")
    {
        return nString();
    }
    nString fileName;
    // For example, "characters/knight/skeleton" with set "red" gives
    // "gfxlib:characters/knight/skinlists/red.xml".
    fileName.Format("gfxlib:%sskinlists/%s.xml", resourceName.UpToLastSeparator().Get(), characterSetName.Get());
    return fileName;
}

void ActorGraphicsProperty::SetupGraphicsEntity()
{
    Game::Entity* entity = this->GetEntity();
    n_assert2(entity->HasAttr(Attr::Transform), "this->GetEntity()->HasAttr(Attr::Transform)");
    const nString resourceName = this->GetGraphicsResource();
    // The name is used only in log messages.
    const nString entityName = entity->HasAttr(Attr::Name) ? entity->GetString(Attr::Name) : nString();
    if (resourceName.IsEmpty())
    {
        n_log_print("Properties::ActorGraphicsProperty: entity '%s' names no graphics resource, it is not drawn\n",
                    entityName.Get());
        // No entity is appended, so HasCharEntity stays false: HandleMessage forwards to the base
        // and UpdateAttachments does nothing.
        return;
    }
    Ptr<Graphics::CharEntity> charEntity = Graphics::CharEntity::Create();
    charEntity->SetOwnerEntityId(entity->GetUniqueId());
    charEntity->SetResourceName(resourceName);
    // The character starts at the entity's transform, before any UpdateTransform arrives.
    charEntity->SetTransform(entity->GetMatrix44(Attr::Transform));
    const nString& animSet = entity->GetString(Attr::AnimSet);
    if (animSet.IsValid())
    {
        charEntity->SetAnimSet(animSet);
    }
    else
    {
        // shown in its resource's pose, playing nothing
        n_log_print("ActorGraphicsProperty::SetupGraphicsEntity(): entity '%s' has empty AnimSet attribute!\n",
                    entityName.Get());
    }
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    n_assert2(graphicsLevel, "graphicsLevel");
    graphicsLevel->AttachEntity(charEntity);

    const nString skinList = SkinListFileName(resourceName, entity->GetString(Attr::CharacterSet));
    // The skin list is loaded only for third-kind characters, and only after the entity is in the
    // level.
    if (skinList.IsValid() && charEntity->IsCharacter3())
    {
        charEntity->LoadSkinList(skinList);
    }
    this->graphicsEntities.Append(charEntity.get());
}

void ActorGraphicsProperty::SetCharacterSet(const nString& characterSetName)
{
    n_assert2(characterSetName.IsValid(), "characterSetName.IsValid()");
    Graphics::CharEntity* charEntity = this->GetCharEntity();
    n_assert2(charEntity, "charEntity");
    // Characters of any other kind ignore the request without logging.
    if (!charEntity->IsCharacter3())
    {
        return;
    }
    const nString resourceName = this->GetGraphicsResource();
    const nString skinList = SkinListFileName(resourceName, characterSetName);
    if (skinList.IsEmpty())
    {
        // The resource is not of the form "characters/<name>/skeleton", so there is no folder to
        // take the skin list from.
        n_log_print("invalid path to character set: %s\n", resourceName.Get());
        return;
    }
    charEntity->LoadSkinList(skinList);
}

void ActorGraphicsProperty::SetSkinVisible(const nString& skinName, bool visible)
{
    n_assert2(skinName.IsValid(), "skinName.IsValid()");
    Graphics::CharEntity* charEntity = this->GetCharEntity();
    if (!charEntity->IsCharacter3())
    {
        return;
    }
    // The cast relies on the IsCharacter3 check above.
    nCharacter3Set* character3Set = static_cast<nCharacter3Set*>(charEntity->GetCharacterSet());
    n_assert2(character3Set, "character3Set");
    character3Set->SetSkinVisible(skinName, visible);
}

void ActorGraphicsProperty::SetAnimation(Message::GfxSetAnimation* msg)
{
    n_assert2(0 != msg, "0 != msg");
    Graphics::CharEntity* charEntity = this->GetCharEntity();
    // A base animation equal to the current one is not restarted. This lets the repeated "Walk"
    // requests that follow each MoveDirection or MoveSetVelocity keep the animation running
    // smoothly.
    if (msg->baseAnimation.IsValid() && msg->baseAnimation != charEntity->GetBaseAnimation())
    {
        charEntity->SetBaseAnimation(msg->baseAnimation, msg->fadeIn, msg->baseAnimTimeOffset, true);
    }
    // Stopping comes before setting, so one message can replace an overlay.
    if (msg->stopOverlayAnimation)
    {
        charEntity->StopOverlayAnimation(msg->fadeIn);
    }
    if (msg->overlayAnimation.IsValid())
    {
        charEntity->SetOverlayAnimation(msg->overlayAnimation, msg->fadeIn, msg->overlayAnimDuration, true);
    }
}

int ActorGraphicsProperty::FindAttachment(const nString& jointName) const
{
    n_assert2(jointName.IsValid(), "jointName.IsValid()");
    // Matching is by joint index, so two names of the same joint find the same attachment. An
    // unknown joint gives -1, which no stored attachment has because AddAttachment never stores
    // it, so the result is then -1.
    const int jointIndex = this->GetCharEntity()->GetJointIndexByName(jointName);
    for (int i = 0; i < this->attachments.Size(); i++)
    {
        if (this->attachments[i].jointIndex == jointIndex)
        {
            return i;
        }
    }
    return -1;
}

void ActorGraphicsProperty::AddAttachment(const nString& jointName, const nString& gfxResName,
                                          const matrix44& offset, Graphics::Entity* gfxEntity)
{
    n_assert2(jointName.IsValid() && (gfxResName.IsValid() || gfxEntity),
              "jointName.IsValid() && (gfxResName.IsValid() || gfxEntity)");
    const int existing = this->FindAttachment(jointName);
    // The same resource at the same joint is a no-op, and in that case the new offset is not
    // applied either.
    if (-1 != existing && this->attachments[existing].graphicsEntity.isvalid() &&
        this->attachments[existing].graphicsEntity->GetResourceName() == gfxResName)
    {
        return;
    }
    // Any attachment already at the joint is removed first, so each joint holds at most one
    // attachment added through here.
    this->RemoveAttachment(jointName);

    Graphics::CharEntity* charEntity = this->GetCharEntity();
    n_assert2(charEntity && charEntity->IsA(&Graphics::CharEntity::RTTI),
              "charEntity && charEntity->IsA(Graphics::CharEntity::RTTI)");
    const int jointIndex = charEntity->GetJointIndexByName(jointName);
    if (-1 == jointIndex)
    {
        // An unknown joint adds nothing, but the old attachment at that name is gone already.
        return;
    }
    Attachment attachment;
    attachment.jointIndex = jointIndex;
    attachment.offset = offset;
    if (gfxEntity)
    {
        attachment.graphicsEntity = gfxEntity;
        // A caller-supplied entity is not removed from the level by this property.
        attachment.ownsEntity = false;
    }
    else
    {
        // shown once the first rendered frame has put it in place
        Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
        entity->SetResourceName(gfxResName);
        // The entity stays hidden until UpdateAttachments has placed it, which avoids a frame at
        // the origin.
        entity->SetVisible(false);
        Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
        n_assert2(graphicsLevel, "graphicsLevel");
        graphicsLevel->AttachEntity(entity);
        attachment.graphicsEntity = entity;
        attachment.ownsEntity = true;
    }
    this->attachments.Append(attachment);
}

void ActorGraphicsProperty::RemoveAttachment(const nString& jointName)
{
    n_assert2(jointName.IsValid(), "jointName.IsValid()");
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    n_assert2(graphicsLevel, "graphicsLevel");
    int index;
    // FindAttachment runs again after each Erase because the indices shift, so every attachment at
    // the joint is removed.
    while (-1 != (index = this->FindAttachment(jointName)))
    {
        Attachment& attachment = this->attachments[index];
        // An owned entity already out of every cell is not removed a second time.
        if (attachment.ownsEntity && attachment.graphicsEntity->GetCell())
        {
            graphicsLevel->RemoveEntity(attachment.graphicsEntity);
        }
        this->attachments.Erase(index);
    }
}

void ActorGraphicsProperty::UpdateAttachments()
{
    if (0 == this->attachments.Size() || !this->HasCharEntity())
    {
        return;
    }
    Graphics::CharEntity* charEntity = this->GetCharEntity();
    // The skeleton is evaluated before any joint matrix is read, so attachments follow the current
    // pose.
    charEntity->EvaluateSkeleton();
    matrix44 turn;
    // A half turn about Y is placed between the joint matrix and the character's world transform.
    turn.RotateY(N_PI);
    for (int i = 0; i < this->attachments.Size(); i++)
    {
        Attachment& attachment = this->attachments[i];
        matrix44 m = attachment.offset;
        m.MultiplyAffine(charEntity->GetJointMatrix(attachment.jointIndex));
        m.MultiplyAffine(turn);
        // The matrix is composed as the offset, then the joint, then the half turn, then the
        // character's world transform, each applied after the one before.
        m.MultiplyAffine(charEntity->GetTransform());
        attachment.graphicsEntity->SetTransform(m);
        if (!attachment.graphicsEntity->GetVisible())
        {
            // Visibility is set only once, on the first placement after creation.
            attachment.graphicsEntity->SetVisible(true);
        }
    }
}
}

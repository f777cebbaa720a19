//------------------------------------------------------------------------------
//  properties/pathanimproperty.cc
//------------------------------------------------------------------------------
#include "properties/pathanimproperty.h"

#include "anim2/nanimationserver.h"
#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "file/nfileserver2.h"
#include "game/entity.h"
#include "game/systemtimesource.h"
#include "mathlib/quaternion.h"
#include "msg/animplay.h"
#include "msg/animrewind.h"
#include "msg/animstop.h"
#include "msg/updatetransform.h"

VL_IMPLEMENT_FACTORY(Properties::PathAnimProperty, Game::Property)

namespace Properties
{
PathAnimProperty::PathAnimProperty() :
    animTime(0.0)
{
}

PathAnimProperty::~PathAnimProperty()
{
    // The animation must already have been released by OnDeactivate before the property is
    // destroyed.
    n_assert2(!this->refAnimation.isvalid(), "!this->refAnimation.isvalid()");
}

int PathAnimProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void PathAnimProperty::SetupDefaultAttributes()
{
    Game::Property::SetupDefaultAttributes();
    Game::Entity* entity = this->GetEntity();
    // An empty path means no animation gets loaded: animation messages are refused and
    // OnMoveBefore does nothing.
    entity->SetString(Attr::AnimPath, "");
    entity->SetBool(Attr::AnimRelative, false);
    entity->SetBool(Attr::AnimLoop, true);
    entity->SetBool(Attr::AnimPlaying, false);
}

bool PathAnimProperty::Accepts(Message::Msg* msg)
{
    n_assert(msg);
    // Without a loaded animation, play, stop and rewind are not accepted at all.
    if (!this->refAnimation.isvalid())
    {
        return false;
    }
    return msg->CheckId(Message::AnimPlay::Id) || msg->CheckId(Message::AnimStop::Id) ||
           msg->CheckId(Message::AnimRewind::Id);
}

void PathAnimProperty::HandleMessage(Message::Msg* msg)
{
    n_assert(msg);
    if (!this->refAnimation.isvalid())
    {
        return;
    }
    if (msg->CheckId(Message::AnimPlay::Id))
    {
        // Play and stop only set the attribute that OnMoveBefore checks. Rewind resets the time
        // and leaves the playing state as it is.
        this->GetEntity()->SetBool(Attr::AnimPlaying, true);
    }
    else if (msg->CheckId(Message::AnimStop::Id))
    {
        this->GetEntity()->SetBool(Attr::AnimPlaying, false);
    }
    else if (msg->CheckId(Message::AnimRewind::Id))
    {
        this->animTime = 0.0;
    }
}

void PathAnimProperty::OnActivate()
{
    Game::Property::OnActivate();
    Game::Entity* entity = this->GetEntity();
    const nString& animPath = entity->GetString(Attr::AnimPath);
    if (animPath.IsEmpty())
    {
        return;
    }
    // An animation that is already loaded is used as it is; only an unloaded one is given the file
    // and loaded.
    nAnimation* anim = nAnimationServer::Instance()->NewMemoryAnimation(animPath);
    n_assert2(anim, "anim");
    if (!anim->IsLoaded())
    {
        anim->SetFilename(animPath);
        // the engine's loader ends the program without naming the property
        if (!nFileServer2::Instance()->FileExists(animPath) || !anim->Load())
        {
            // The reference is dropped before the fatal error, and the message names both the
            // property and the file.
            anim->Release();
            n_fatal_error("PathAnimProperty: could not load anim '%s'", animPath.Get());
        }
    }
    n_assert2(anim->GetNumGroups() > 0 && anim->GetGroupAt(0).GetNumCurves() >= 2,
              "a path's first group holds a translation and a rotation curve");
    this->refAnimation = anim;
    if (entity->GetBool(Attr::AnimRelative))
    {
        // The entity's transform is recorded only for a relative path, and only at activation;
        // later moves of the entity do not change it.
        this->initialTransform = entity->GetMatrix44(Attr::Transform);
    }
    // true repeats the path, false holds its last key
    anim->GetGroupAt(0).SetLoopType(entity->GetBool(Attr::AnimLoop) ? nAnimation::Group::Repeat
                                                                     : nAnimation::Group::Clamp);
    this->animTime = 0.0;
    // Activation always starts playback from time zero, overwriting a stored AnimPlaying of false.
    entity->SetBool(Attr::AnimPlaying, true);
}

void PathAnimProperty::OnDeactivate()
{
    if (this->refAnimation.isvalid())
    {
        // Release and invalidate happen together, so the destructor's assertion holds and Accepts
        // refuses messages afterwards.
        this->refAnimation->Release();
        this->refAnimation.invalidate();
    }
    Game::Property::OnDeactivate();
}

void PathAnimProperty::OnMoveBefore()
{
    if (!this->refAnimation.isvalid())
    {
        return;
    }
    // Pending messages are handled before sampling, so a stop or rewind received this frame takes
    // effect before the transform is sent.
    this->HandlePendingMessages();
    Game::Entity* entity = this->GetEntity();
    if (!entity->GetBool(Attr::AnimPlaying))
    {
        return;
    }
    // curve 0 the translation, curve 1 the rotation
    vector4 keys[2];
    // Two curves of the first group are sampled at the current time; the group's loop type decides
    // whether the time wraps or holds at the last key.
    this->refAnimation->SampleCurves(float(this->animTime), 0, 0, 2, keys);
    matrix44 m(quaternion(keys[1].x, keys[1].y, keys[1].z, keys[1].w));
    m.Translate(vector3(keys[0].x, keys[0].y, keys[0].z));
    if (entity->GetBool(Attr::AnimRelative))
    {
        // The transform recorded at activation is applied after the path's own, so the path plays
        // out relative to where the entity stood.
        m = m * this->initialTransform;
    }
    Ptr<Message::UpdateTransform> msg = Message::UpdateTransform::Create();
    msg->transform = m;
    // The transform is sent as a synchronous message, so every property that accepts
    // UpdateTransform sees it before the next line runs.
    entity->SendSync(msg);
    // The time advances after sampling, so the first frame samples time zero. The step is the
    // system time source's frame time.
    this->animTime += Game::SystemTimeSource::Instance()->GetFrameTime();
}
}

//------------------------------------------------------------------------------
//  graphics/charanimeventhandler.cc
//------------------------------------------------------------------------------
#include "graphics/charanimeventhandler.h"
#include "anim2/nanimeventtrack.h"
#include "foundation/ptr.h"
#include "graphics/charentity.h"
#include "mathlib/nmath.h"
#include "message/server.h"
#include "msg/playsound.h"
#include "msg/playvisualeffect.h"

namespace Graphics
{
CharAnimEventHandler::CharAnimEventHandler() :
    entity(0),
    lastSoundTime(0.0),
    lastEffectTime(0.0)
{
}

CharAnimEventHandler::~CharAnimEventHandler()
{
}

// Without an entity the event is dropped. This is also the case after OnDeactivate has cleared it.
// Otherwise the event's own rotation and translation are taken first, then the 180-degree turn
// about y, then the entity's world transform. Sound and effect both use that result.
void CharAnimEventHandler::HandleEvent(const nAnimEventTrack& track, int eventIndex)
{
    if (!this->entity)
    {
        return;
    }
    const nAnimEvent& event = track.GetEvent(eventIndex);
    matrix44 transform(event.GetQuatRotation());
    transform.Translate(event.GetTranslation());
    transform.RotateY(N_PI);
    transform *= this->entity->GetTransform();
    this->EmitSoundEvent(track, transform.Translation());
    this->EmitVisualEffectEvent(track, transform);
}

void CharAnimEventHandler::EmitSoundEvent(const nAnimEventTrack& track, const vector3& position)
{
    // Equal entity time means the same frame, so later events of that frame are dropped.
    // lastSoundTime starts at 0 and entity time is clamped to 0, so no sound goes out while the
    // entity time is still 0.
    const double now = this->entity->GetEntityTime();
    if (now == this->lastSoundTime)
    {
        return;
    }
    Ptr<Message::PlaySound> msg = Message::PlaySound::Create();
    msg->name = track.GetName();
    msg->position = position;
    Message::Server::Instance()->BroadcastAsync(msg);
    this->lastSoundTime = now;
}

void CharAnimEventHandler::EmitVisualEffectEvent(const nAnimEventTrack& track, const matrix44& transform)
{
    // Effects keep their own time stamp, so a skipped sound never holds back the effect of the
    // same event, and the reverse is also true.
    const double now = this->entity->GetEntityTime();
    if (now == this->lastEffectTime)
    {
        return;
    }
    Ptr<Message::PlayVisualEffect> msg = Message::PlayVisualEffect::Create();
    msg->name = track.GetName();
    msg->transform = transform;
    Message::Server::Instance()->BroadcastAsync(msg);
    this->lastEffectTime = now;
}
}

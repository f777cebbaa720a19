//------------------------------------------------------------------------------
//  properties/actoranimationproperty.cc
//------------------------------------------------------------------------------
#include "properties/actoranimationproperty.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "mathlib/nmath.h"
#include "msg/gfxsetanimation.h"
#include "msg/movedirection.h"
#include "msg/movesetvelocity.h"
#include "msg/movestop.h"

VL_IMPLEMENT_FACTORY(Properties::ActorAnimationProperty, Game::Property)

namespace Properties
{
namespace
{
/// an actor whose full speed is above this runs
const float RunVelocity = 1.2f;
}

ActorAnimationProperty::ActorAnimationProperty()
{
}

ActorAnimationProperty::~ActorAnimationProperty()
{
}

int ActorAnimationProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

bool ActorAnimationProperty::Accepts(Message::Msg* msg)
{
    n_assert2(msg, "msg");
    return msg->CheckId(Message::MoveDirection::Id) || msg->CheckId(Message::MoveSetVelocity::Id) ||
           msg->CheckId(Message::MoveStop::Id);
}

void ActorAnimationProperty::HandleMessage(Message::Msg* msg)
{
    n_assert2(msg, "msg");
    // A stop always asks for "Idle", even when the actor is already idle. The graphics side
    // ignores a base animation equal to the one already playing.
    if (msg->CheckId(Message::MoveStop::Id))
    {
        // The empty overlay name leaves any overlay alone, because
        // ActorGraphicsProperty::SetAnimation only sets an overlay when the name is non-empty.
        this->SendAnimation("Idle", "", RandRange(0.0f, 1.0f));
    }
    else if (msg->CheckId(Message::MoveDirection::Id) || msg->CheckId(Message::MoveSetVelocity::Id))
    {
        Game::Entity* entity = this->GetEntity();
        // The choice depends on the full speed, not the relative velocity. An entity without
        // Attr::MaxVelocity always walks. For example, MaxVelocity 1.2 walks because the test is
        // strictly above, and 1.5 runs.
        const bool run = entity->HasAttr(Attr::MaxVelocity) && entity->GetFloat(Attr::MaxVelocity) > RunVelocity;
        this->SendAnimation(run ? "Run" : "Walk", "", RandRange(0.0f, 1.0f));
    }
}

void ActorAnimationProperty::OnActivate()
{
    Game::Property::OnActivate();
    // The property always starts out idle, whatever the actor was doing before activation.
    this->SendAnimation("Idle", "", RandRange(0.0f, 1.0f));
}

void ActorAnimationProperty::SendAnimation(const nString& baseAnim, const nString& overlayAnim,
                                           double baseAnimTimeOffset)
{
    Ptr<Message::GfxSetAnimation> msg = Message::GfxSetAnimation::Create();
    msg->baseAnimation = baseAnim;
    msg->overlayAnimation = overlayAnim;
    msg->baseAnimTimeOffset = baseAnimTimeOffset;
    // Every request fades in over the same 0.2, whether it starts a base animation or an overlay.
    msg->fadeIn = 0.2;
    this->GetEntity()->SendSync(msg);
}
}

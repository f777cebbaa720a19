//------------------------------------------------------------------------------
//  ky/spaceshipphysicsproperty.cc
//------------------------------------------------------------------------------
#include "ky/spaceshipphysicsproperty.h"
#include "ky/shipbody.h"

#include "attr/attributes.h"
#include "audio/server.h"
#include "game/entity.h"
#include "msg/movedirection.h"
#include "msg/movefollow.h"
#include "msg/movegoto.h"
#include "msg/moverotate.h"
#include "msg/movesetvelocity.h"
#include "msg/movestop.h"
#include "msg/moveturn.h"
#include "msg/settransform.h"
#include "physics/rigidbody.h"

#include <ode/ode.h>

VL_IMPLEMENT_FACTORY(Properties::SpaceshipPhysicsProperty, Properties::AbstractPhysicsProperty)

namespace Properties
{
//------------------------------------------------------------------------------
SpaceshipPhysicsProperty::SpaceshipPhysicsProperty() :
    goal(MoveGoal::Air)
{
}

//------------------------------------------------------------------------------
SpaceshipPhysicsProperty::~SpaceshipPhysicsProperty()
{
    // Both references are dropped explicitly on destruction, so the ship and the sound can be
    // released here.
    this->engineSound = nullptr;
    this->physicsEntity = nullptr;
}

//------------------------------------------------------------------------------
bool SpaceshipPhysicsProperty::Accepts(Message::Msg* msg)
{
    n_assert2(msg, "a message to accept");
    // The movement messages are claimed here; anything else is accepted only if the base physics
    // property takes it.
    return MoveGoal::IsMoveMessage(msg) || AbstractPhysicsProperty::Accepts(msg);
}

//------------------------------------------------------------------------------
/**
    A turn is taken and dropped: the ship keeps no heading goal.
*/
void SpaceshipPhysicsProperty::HandleMessage(Message::Msg* msg)
{
    n_assert2(msg, "a message to handle");
    // While disabled, every message, the movement ones included, goes to the transformable
    // property.
    if (!this->IsEnabled())
    {
        // no ship to steer: only the transform follows
        TransformableProperty::HandleMessage(msg);
    }
    else if (msg->CheckId(Message::MoveDirection::Id))
    {
        this->HandleMoveDirection(static_cast<Message::MoveDirection*>(msg));
    }
    else if (msg->CheckId(Message::MoveSetVelocity::Id))
    {
        // This only stores the share; it takes effect at the next MoveDirection, which reads it to
        // scale the velocity.
        this->GetEntity()->SetFloat(Attr::RelVelocity, static_cast<Message::MoveSetVelocity*>(msg)->relVelocity);
    }
    else if (msg->CheckId(Message::MoveRotate::Id))
    {
        this->HandleMoveRotate(static_cast<Message::MoveRotate*>(msg));
    }
    else if (msg->CheckId(Message::MoveStop::Id))
    {
        this->Stop();
    }
    else if (msg->CheckId(Message::MoveGoto::Id))
    {
        Message::MoveGoto* moveGoto = static_cast<Message::MoveGoto*>(msg);
        // The goal builds the path and keeps it; OnMoveBefore continues it each frame while a path
        // exists.
        this->goal.Goto(this->GetEntity(), moveGoto->position, moveGoto->distance);
    }
    else if (msg->CheckId(Message::MoveFollow::Id))
    {
        Message::MoveFollow* follow = static_cast<Message::MoveFollow*>(msg);
        // Following is carried on each frame by OnMoveBefore while Attr::Following is set.
        this->goal.Follow(this->GetEntity(), follow->targetEntityId, follow->distance);
    }
    else if (msg->CheckId(Message::SetTransform::Id))
    {
        // the body jumps; the entity's transform follows after the step
        this->physicsEntity->SetTransform(static_cast<Message::SetTransform*>(msg)->transform);
    }
    else if (!msg->CheckId(Message::MoveTurn::Id))
    {
        // MoveTurn falls through with no effect; every other message goes to the transformable
        // property.
        TransformableProperty::HandleMessage(msg);
    }
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::SetupDefaultAttributes()
{
    AbstractPhysicsProperty::SetupDefaultAttributes();
    MoveGoal::SetupDefaultAttributes(this->GetEntity());
}

//------------------------------------------------------------------------------
Physics::Entity* SpaceshipPhysicsProperty::GetPhysicsEntity() const
{
    // none while the row names no composite
    return this->physicsEntity.isvalid() ? this->physicsEntity.get() : nullptr;
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::EnablePhysics()
{
    n_assert2(!this->IsEnabled(), "ship physics is enabled once");
    Game::Entity* entity = this->GetEntity();
    // A missing or empty attribute returns before the ship is made and before
    // AbstractPhysicsProperty::EnablePhysics runs, leaving physicsEntity null.
    if (!entity->HasAttr(Attr::Physics) || entity->GetString(Attr::Physics).IsEmpty())
    {
        n_log_print("Properties::SpaceshipPhysicsProperty: entity '%s' names no composite (Attr::Physics), "
                    "it has no ship physics!\n",
                    entity->HasAttr(Attr::Name) ? entity->GetString(Attr::Name).Get() : "");
        return;
    }
    this->physicsEntity = ShipBody::Attach(entity);
    // Stop dereferences physicsEntity, so it must come after Attach; it also clears any goal left
    // from before.
    this->Stop();
    AbstractPhysicsProperty::EnablePhysics();

    // A new sound entity is made each time physics is enabled, replacing the reference kept from
    // any earlier enable.
    this->engineSound = Audio::Entity::Create();
    this->engineSound->SetResourceName("ShipFly");
    Audio::Server::Instance()->AttachEntity(this->engineSound);
    this->engineSound->Start();
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::DisablePhysics()
{
    n_assert2(this->IsEnabled(), "only enabled ship physics is disabled");
    // Stop still needs physicsEntity, so it runs before the ship is detached and the pointer is
    // cleared.
    this->Stop();
    ShipBody::Detach(this->physicsEntity);
    this->physicsEntity = nullptr;
    AbstractPhysicsProperty::DisablePhysics();

    // the sound stays with the property until it goes
    this->engineSound->Stop();
    Audio::Server::Instance()->RemoveEntity(this->engineSound);
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::Stop()
{
    // This requires a ship: it is reached from EnablePhysics after Attach, from DisablePhysics,
    // and from MoveStop, which is handled only while enabled.
    this->physicsEntity->SetDesiredVelocity(vector3(0.0f, 0.0f, 0.0f));
    this->goal.Stop(this->GetEntity());
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::SendStop()
{
    // Unlike Stop, this goes out as a message on the own entity, so it acts when that message is
    // handled.
    MoveGoal::SendStop(this->GetEntity());
}

//------------------------------------------------------------------------------
/**
    Both flags of the message are ignored: the direction is in world space.
    A zero direction stops the ship, which still counts as moving.
*/
void SpaceshipPhysicsProperty::HandleMoveDirection(Message::MoveDirection* msg)
{
    Game::Entity* entity = this->GetEntity();
    vector3 direction = msg->direction;
    // Normalising leaves length 1, so the speed comes only from the attributes: direction
    // (0,0,-10) with RelVelocity 0.5 and MaxVelocity 8 gives (0,0,-4).
    direction.Norm();
    this->physicsEntity->SetDesiredVelocity(direction * entity->GetFloat(Attr::RelVelocity) *
                                            entity->GetFloat(Attr::MaxVelocity));
    entity->SetBool(Attr::Moving, true);
}

//------------------------------------------------------------------------------
/**
    The spin is set on the sleeping body too: it wakes it, and the ship's
    next step sees it woken.
*/
void SpaceshipPhysicsProperty::HandleMoveRotate(Message::MoveRotate* msg)
{
    Physics::RigidBody* body = this->physicsEntity->GetBaseBody();
    if (!body)
    {
        // the composite did not load: said so when the ship was made
        return;
    }
    // ODE does not simulate a disabled body, so it is enabled first; the angles replace the body's
    // spin rather than add to it.
    dBodyEnable(body->GetOdeBodyId());
    body->SetAngularVelocity(msg->angles);
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::OnMoveBefore()
{
    // a message may remove the entity, and with it this property
    Ptr<SpaceshipPhysicsProperty> keepAlive(this);
    // Messages come first, so a stop or a new goal from this frame takes effect before the path or
    // the follow is continued.
    this->HandlePendingMessages();
    if (this->IsEnabled() && this->goal.GetPath())
    {
        this->goal.ContinueGoto(this->GetEntity());
    }
    if (this->IsEnabled() && this->GetEntity()->GetBool(Attr::Following))
    {
        // ContinueFollow fills offset, but the value is not used here.
        vector3 offset;
        this->goal.ContinueFollow(this->GetEntity(), offset);
    }
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::OnMoveAfter()
{
    // While disabled, there is no ship to read back.
    if (!this->IsEnabled())
    {
        return;
    }
    // a receiver of the update may remove the entity, and with it this
    // property and its ship: both stay alive until the end
    Ptr<SpaceshipPhysicsProperty> keepAlive(this);
    Ptr<Physics::SpaceshipEntity> ship = this->physicsEntity;
    // updateMsg is passed by reference, so WriteBack can keep reusing one message across frames or
    // replace it.
    ShipBody::WriteBack(this, ship, this->updateMsg);
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::OnRenderDebug()
{
    // The path is drawn only while one is being flown.
    if (this->goal.GetPath())
    {
        this->goal.GetPath()->RenderDebug();
    }
}
}

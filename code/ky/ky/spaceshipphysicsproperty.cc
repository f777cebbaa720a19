//------------------------------------------------------------------------------
//  ky/spaceshipphysicsproperty.cc
//------------------------------------------------------------------------------
#include "ky/spaceshipphysicsproperty.h"
#include "ky/shipbody.h"

#include "attr/attributes.h"
#include "audio/server.h"
#include "game/entity.h"
#include "game/gametimesource.h"
#include "managers/entitymanager.h"
#include "msg/movedirection.h"
#include "msg/movefollow.h"
#include "msg/movegoto.h"
#include "msg/moverotate.h"
#include "msg/movesetvelocity.h"
#include "msg/movestop.h"
#include "msg/moveturn.h"
#include "msg/settransform.h"
#include "navigation/server.h"
#include "physics/rigidbody.h"

#include <ode/ode.h>

VL_IMPLEMENT_FACTORY(Properties::SpaceshipPhysicsProperty, Properties::AbstractPhysicsProperty)

namespace Properties
{
namespace
{
/// a followed entity's path is asked for again at most this often
const double GotoRenewal = 1.0;

double GameTime()
{
    return Game::GameTimeSource::Instance()->GetTime();
}
}

//------------------------------------------------------------------------------
SpaceshipPhysicsProperty::SpaceshipPhysicsProperty() :
    gotoDistance(0.2f),
    followDistance(4.0f),
    pathIndex(0),
    lastGotoTime(0.0)
{
}

//------------------------------------------------------------------------------
SpaceshipPhysicsProperty::~SpaceshipPhysicsProperty()
{
    this->gotoPath = nullptr;
    this->engineSound = nullptr;
    this->physicsEntity = nullptr;
}

//------------------------------------------------------------------------------
bool SpaceshipPhysicsProperty::Accepts(Message::Msg* msg)
{
    n_assert2(msg, "a message to accept");
    if (msg->CheckId(Message::MoveDirection::Id) || msg->CheckId(Message::MoveFollow::Id) ||
        msg->CheckId(Message::MoveGoto::Id) || msg->CheckId(Message::MoveStop::Id) ||
        msg->CheckId(Message::SetTransform::Id) || msg->CheckId(Message::MoveTurn::Id) ||
        msg->CheckId(Message::MoveSetVelocity::Id) || msg->CheckId(Message::MoveRotate::Id))
    {
        return true;
    }
    return AbstractPhysicsProperty::Accepts(msg);
}

//------------------------------------------------------------------------------
/**
    A turn is taken and dropped: the ship keeps no heading goal.
*/
void SpaceshipPhysicsProperty::HandleMessage(Message::Msg* msg)
{
    n_assert2(msg, "a message to handle");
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
        this->HandleMoveGoto(static_cast<Message::MoveGoto*>(msg));
    }
    else if (msg->CheckId(Message::MoveFollow::Id))
    {
        this->HandleMoveFollow(static_cast<Message::MoveFollow*>(msg));
    }
    else if (msg->CheckId(Message::SetTransform::Id))
    {
        // the body jumps; the entity's transform follows after the step
        this->physicsEntity->SetTransform(static_cast<Message::SetTransform*>(msg)->transform);
    }
    else if (!msg->CheckId(Message::MoveTurn::Id))
    {
        TransformableProperty::HandleMessage(msg);
    }
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::SetupDefaultAttributes()
{
    AbstractPhysicsProperty::SetupDefaultAttributes();
    Game::Entity* entity = this->GetEntity();
    entity->SetVector3(Attr::VelocityVector, vector3(0.0f, 0.0f, 0.0f));
    entity->SetFloat(Attr::RelVelocity, 1.0f);
    entity->SetFloat(Attr::MaxVelocity, 2.5f);
    entity->SetBool(Attr::Following, false);
    entity->SetBool(Attr::Moving, false);
}

//------------------------------------------------------------------------------
Physics::Entity* SpaceshipPhysicsProperty::GetPhysicsEntity() const
{
    return this->physicsEntity;
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::EnablePhysics()
{
    n_assert2(!this->IsEnabled(), "ship physics is enabled once");
    Game::Entity* entity = this->GetEntity();
    if (!entity->HasAttr(Attr::Physics) || entity->GetString(Attr::Physics).IsEmpty())
    {
        n_log_print("Properties::SpaceshipPhysicsProperty: entity '%s' names no composite (Attr::Physics), "
                    "it has no ship physics!\n",
                    entity->HasAttr(Attr::Name) ? entity->GetString(Attr::Name).Get() : "");
        return;
    }
    this->physicsEntity = ShipBody::Attach(entity);
    this->Stop();
    AbstractPhysicsProperty::EnablePhysics();

    this->engineSound = Audio::Entity::Create();
    this->engineSound->SetResourceName("ShipFly");
    Audio::Server::Instance()->AttachEntity(this->engineSound);
    this->engineSound->Start();
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::DisablePhysics()
{
    n_assert2(this->IsEnabled(), "only enabled ship physics is disabled");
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
    this->physicsEntity->SetDesiredVelocity(vector3(0.0f, 0.0f, 0.0f));
    this->gotoPath = nullptr;
    Game::Entity* entity = this->GetEntity();
    entity->SetBool(Attr::Moving, false);
    entity->SetBool(Attr::Following, false);
    entity->SetVector3(Attr::VelocityVector, vector3(0.0f, 0.0f, 0.0f));
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::SendStop()
{
    Ptr<Message::MoveStop> msg = Message::MoveStop::Create();
    this->GetEntity()->SendSync(msg);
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
    dBodyEnable(body->GetOdeBodyId());
    body->SetAngularVelocity(msg->angles);
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::HandleMoveGoto(Message::MoveGoto* msg)
{
    const vector3 from = this->GetEntity()->GetMatrix44(Attr::Transform).Translation();
    this->gotoPath = Navigation::Server::Instance()->MakePath(from, msg->position);
    this->pathIndex = 0;
    this->gotoDistance = msg->distance;
    this->lastGotoTime = GameTime();
    this->GetEntity()->SetBool(Attr::Moving, true);
}

//------------------------------------------------------------------------------
/**
    A target that is not alive only leaves its id behind.
*/
void SpaceshipPhysicsProperty::HandleMoveFollow(Message::MoveFollow* msg)
{
    this->GetEntity()->SetInt(Attr::TargetEntityId, msg->targetEntityId);
    if (Managers::EntityManager::Instance()->ExistsEntityById(msg->targetEntityId))
    {
        this->followDistance = msg->distance;
        this->GetEntity()->SetBool(Attr::Following, true);
    }
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::OnMoveBefore()
{
    // a message may remove the entity, and with it this property
    Ptr<SpaceshipPhysicsProperty> keepAlive(this);
    this->HandlePendingMessages();
    if (this->IsEnabled() && this->gotoPath.isvalid())
    {
        this->ContinueGotoPath();
    }
    if (this->IsEnabled() && this->GetEntity()->GetBool(Attr::Following))
    {
        this->ContinueFollow();
    }
}

//------------------------------------------------------------------------------
/**
    A point exactly at the goto distance is not reached yet.
*/
void SpaceshipPhysicsProperty::ContinueGotoPath()
{
    n_assert2(this->gotoPath.isvalid(), "a path to fly");
    const vector3 d =
        this->gotoPath->GetPoint(this->pathIndex) - this->GetEntity()->GetMatrix44(Attr::Transform).Translation();
    if (d.Len() < this->gotoDistance)
    {
        if (this->pathIndex == this->gotoPath->GetNumPoints() - 1)
        {
            this->SendStop();
        }
        else
        {
            this->pathIndex++;
        }
        return;
    }
    Ptr<Message::MoveDirection> msg = Message::MoveDirection::Create();
    msg->direction = d;
    this->GetEntity()->SendSync(msg);
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::ContinueFollow()
{
    Game::Entity* entity = this->GetEntity();
    n_assert2(entity->GetBool(Attr::Following), "following an entity");
    Managers::EntityManager* entityManager = Managers::EntityManager::Instance();
    const int targetId = entity->GetInt(Attr::TargetEntityId);
    if (!entityManager->ExistsEntityById(targetId))
    {
        this->SendStop();
        return;
    }
    Ptr<Game::Entity> targetEntity = entityManager->GetEntityById(targetId);
    n_assert2(targetEntity.isvalid(), "a live target entity");
    const vector3 target = targetEntity->GetMatrix44(Attr::Transform).Translation();
    const vector3 d = target - entity->GetMatrix44(Attr::Transform).Translation();
    if (d.Len() < this->followDistance)
    {
        this->SendStop();
    }
    else if (this->lastGotoTime + GotoRenewal < GameTime())
    {
        Ptr<Message::MoveGoto> msg = Message::MoveGoto::Create();
        msg->position = target;
        this->HandleMoveGoto(msg);
    }
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::OnMoveAfter()
{
    if (!this->IsEnabled())
    {
        return;
    }
    // a receiver of the update may remove the entity, and with it this
    // property and its ship: both stay alive until the end
    Ptr<SpaceshipPhysicsProperty> keepAlive(this);
    Ptr<Physics::SpaceshipEntity> ship = this->physicsEntity;
    ShipBody::WriteBack(this, ship, this->updateMsg);
}

//------------------------------------------------------------------------------
void SpaceshipPhysicsProperty::OnRenderDebug()
{
    if (this->gotoPath.isvalid())
    {
        this->gotoPath->RenderDebug();
    }
}
}

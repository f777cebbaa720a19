//------------------------------------------------------------------------------
//  ky/rocketproperty.cc
//------------------------------------------------------------------------------
#include "ky/rocketproperty.h"
#include "ky/shipbody.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "game/gametimesource.h"
#include "ky/combatfx.h"
#include "ky/healthmsg.h"
#include "managers/entitymanager.h"
#include "msg/movedirection.h"
#include "physics/shape.h"

VL_IMPLEMENT_FACTORY(Properties::RocketProperty, Properties::AbstractPhysicsProperty)

namespace Properties
{
// The damage is sent as a HealthMsg amount, so it is negative. A rocket that touches nothing
// explodes after 10 s of game time.
RocketProperty::RocketProperty() :
    age(0.0),
    lifeTime(10.0),
    damage(-30.0f)
{
}

RocketProperty::~RocketProperty()
{
    n_assert2(!this->physicsEntity.isvalid(), "a rocket's physics goes with its deactivation");
}

bool RocketProperty::Accepts(Message::Msg* msg)
{
    // MoveDirection is added to what the physics base accepts; every other message goes to the
    // base class.
    return msg->CheckId(Message::MoveDirection::Id) || AbstractPhysicsProperty::Accepts(msg);
}

void RocketProperty::HandleMessage(Message::Msg* msg)
{
    if (msg->CheckId(Message::MoveDirection::Id))
    {
        // Without a body, before EnablePhysics or without a composite, the message is dropped and
        // never reaches the base class.
        if (this->physicsEntity.isvalid())
        {
            Game::Entity* entity = this->GetEntity();
            // the direction is taken as it comes: its length scales the speed
            const vector3& direction = static_cast<Message::MoveDirection*>(msg)->direction;
            // For example, a unit direction with RelVelocity 1 and MaxVelocity 50 asks for 50
            // units per second along that direction.
            this->physicsEntity->SetDesiredVelocity(direction * entity->GetFloat(Attr::RelVelocity) *
                                                    entity->GetFloat(Attr::MaxVelocity));
            entity->SetBool(Attr::Moving, true);
        }
        return;
    }
    AbstractPhysicsProperty::HandleMessage(msg);
}

void RocketProperty::SetupDefaultAttributes()
{
    AbstractPhysicsProperty::SetupDefaultAttributes();
    // The rocket takes the same flying attribute defaults as a ship body.
    ShipBody::SetupFlyingDefaults(this->GetEntity());
}

void RocketProperty::OnMoveBefore()
{
    // Queued messages, such as the launcher's MoveDirection, are handled just before the physics
    // step, so their velocity applies to this frame's move.
    this->HandlePendingMessages();
}

Physics::Entity* RocketProperty::GetPhysicsEntity() const
{
    return this->physicsEntity.isvalid() ? this->physicsEntity.get() : 0;
}

void RocketProperty::EnablePhysics()
{
    n_assert(!this->IsEnabled());
    Game::Entity* entity = this->GetEntity();
    // The age restarts on every enable, also for a rocket without a composite. Such a rocket still
    // explodes once OnMoveAfter has aged it past lifeTime.
    this->age = 0.0;
    if (!entity->HasAttr(Attr::Physics) || entity->GetString(Attr::Physics).IsEmpty())
    {
        n_log_print("Properties::RocketProperty: entity '%s' names no composite (Attr::Physics), it flies "
                    "nowhere and explodes when its time is up\n",
                    CombatFx::NameOf(entity));
        // physicsEntity stays null here, so MoveDirection is ignored and OnMoveAfter only ages the
        // rocket.
        return;
    }
    this->physicsEntity = ShipBody::Attach(entity);
    // The body starts at rest and moves only once a MoveDirection sets its velocity.
    this->Stop();
    AbstractPhysicsProperty::EnablePhysics();
}

void RocketProperty::DisablePhysics()
{
    n_assert(this->IsEnabled());
    // The rocket is stopped while its body is still attached; only then are the body detached and
    // the pointer cleared.
    this->Stop();
    ShipBody::Detach(this->physicsEntity);
    this->physicsEntity = 0;
    AbstractPhysicsProperty::DisablePhysics();
}

void RocketProperty::Stop()
{
    ShipBody::Stop(this->GetEntity(), this->physicsEntity);
}

void RocketProperty::OnMoveAfter()
{
    // a receiver of the update or of the explosion may take the rocket away
    Ptr<RocketProperty> keepAlive(this);
    bool touched = false;
    if (this->physicsEntity.isvalid())
    {
        // This local pointer keeps the body alive while its collided shapes are read, because the
        // update may deactivate the rocket, and DisablePhysics clears physicsEntity.
        Ptr<Physics::SpaceshipEntity> body = this->physicsEntity;
        this->ReflectPhysics();
        // A rocket the update has deactivated neither ages nor explodes again.
        if (!this->IsActive())
        {
            return;
        }
        // sending queues: the list stays as it is while it is walked
        const nArray<Ptr<Physics::Shape>>& touches = body->GetCollidedShapes();
        Managers::EntityManager* entityManager = Managers::EntityManager::Instance();
        for (int i = 0; i < touches.Size(); i++)
        {
            // A shape without a physics entity, or whose user data names no game entity, deals no
            // damage.
            const Physics::Entity* other = touches[i]->GetEntity();
            Ptr<Game::Entity> target = other ? entityManager->GetEntityById(other->GetUserData()) : Ptr<Game::Entity>();
            if (target.isvalid())
            {
                Ptr<Message::HealthMsg> hit = Message::HealthMsg::Create();
                hit->amount = this->damage;
                target->SendAsync(hit);
            }
        }
        // Any touch explodes the rocket, even one that hit no game entity.
        touched = touches.Size() > 0;
    }
    this->age += Game::GameTimeSource::Instance()->GetFrameTime();
    // The test is strictly greater, so an age exactly equal to lifeTime waits one more frame.
    if (touched || (this->age > this->lifeTime))
    {
        this->Explode();
    }
}

void RocketProperty::ReflectPhysics()
{
    ShipBody::WriteBack(this, this->physicsEntity, this->updateMsg);
}

void RocketProperty::Explode()
{
    // The local pointer keeps the entity alive through the effect, the sound and its own removal
    // from the entity manager.
    Ptr<Game::Entity> rocket = this->GetEntity();
    CombatFx::PlayEffect("examples/RocketExpl", matrix44(), 1.0, rocket);
    // The sound plays where the rocket is at the moment it explodes.
    CombatFx::PlaySound("RExplode", CombatFx::PositionOf(rocket));
    Managers::EntityManager* entityManager = Managers::EntityManager::Instance();
    // a rocket made by hand has no database row to delete
    if (rocket->HasAttr(Attr::GUID))
    {
        entityManager->DeleteEntity(rocket);
    }
    else
    {
        entityManager->RemoveEntity(rocket);
    }
}
}

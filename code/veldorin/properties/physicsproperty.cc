//------------------------------------------------------------------------------
//  properties/physicsproperty.cc
//------------------------------------------------------------------------------
#include "properties/physicsproperty.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "msg/settransform.h"
#include "msg/updatetransform.h"
#include "physics/level.h"
#include "physics/server.h"

VL_IMPLEMENT_FACTORY(Properties::PhysicsProperty, Properties::AbstractPhysicsProperty)

namespace Properties
{
PhysicsProperty::PhysicsProperty()
{
}

PhysicsProperty::~PhysicsProperty()
{
    n_assert(!this->physicsEntity.isvalid());
}

bool PhysicsProperty::Accepts(Message::Msg* msg)
{
    n_assert(msg != 0);
    if (msg->CheckId(Message::SetTransform::Id))
    {
        return true;
    }
    return AbstractPhysicsProperty::Accepts(msg);
}

void PhysicsProperty::HandleMessage(Message::Msg* msg)
{
    n_assert(msg != 0);
    if (msg->CheckId(Message::SetTransform::Id) && this->IsEnabled())
    {
        // the body is teleported before anyone hears of the move
        this->GetPhysicsEntity()->SetTransform(static_cast<Message::SetTransform*>(msg)->transform);
    }
    AbstractPhysicsProperty::HandleMessage(msg);
}

void PhysicsProperty::SetupDefaultAttributes()
{
    AbstractPhysicsProperty::SetupDefaultAttributes();
    this->GetEntity()->SetVector3(Attr::VelocityVector, vector3(0.0f, 0.0f, 0.0f));
}

Physics::Entity* PhysicsProperty::CreatePhysicsEntity()
{
    return Physics::Entity::Create();
}

Physics::Entity* PhysicsProperty::GetPhysicsEntity() const
{
    return this->physicsEntity.isvalid() ? this->physicsEntity.get() : 0;
}

void PhysicsProperty::EnablePhysics()
{
    n_assert(!this->IsEnabled());
    Game::Entity* entity = this->GetEntity();
    // an empty name is no composite either: such an entity has no physics
    if (!entity->HasAttr(Attr::Physics) || entity->GetString(Attr::Physics).IsEmpty())
    {
        return;
    }
    if (!this->physicsEntity.isvalid())
    {
        this->physicsEntity = this->CreatePhysicsEntity();
        n_assert(this->physicsEntity != 0);
        this->physicsEntity->SetCompositeName(entity->GetString(Attr::Physics));
        // ray and contact queries lead back to the game entity through it
        this->physicsEntity->SetUserData(entity->GetUniqueId());
    }
    this->physicsEntity->SetTransform(entity->GetMatrix44(Attr::Transform));
    Physics::Level* physicsLevel = Physics::Server::Instance()->GetLevel();
    n_assert(physicsLevel);
    physicsLevel->AttachEntity(this->physicsEntity);
    AbstractPhysicsProperty::EnablePhysics();
}

void PhysicsProperty::DisablePhysics()
{
    n_assert(this->IsEnabled());
    Physics::Level* physicsLevel = Physics::Server::Instance()->GetLevel();
    n_assert(physicsLevel);
    // a level that went before its entities took them out already
    if (this->physicsEntity->GetLevel() == physicsLevel)
    {
        physicsLevel->RemoveEntity(this->physicsEntity);
    }
    AbstractPhysicsProperty::DisablePhysics();
}

void PhysicsProperty::OnDeactivate()
{
    AbstractPhysicsProperty::OnDeactivate();
    this->physicsEntity = 0;
}

void PhysicsProperty::OnMoveAfter()
{
    if (!this->IsEnabled())
    {
        return;
    }
    // a receiver of the update may remove the entity, and with it this
    // property and its physics entity: both stay alive until the end
    Ptr<PhysicsProperty> keepAlive(this);
    Ptr<Physics::Entity> body = this->physicsEntity;
    if (!body->HasTransformChanged())
    {
        return;
    }
    Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
    update->transform = body->GetTransform();
    this->GetEntity()->SendSync(update);
    if (this->IsActive() && this->HasEntity())
    {
        this->GetEntity()->SetVector3(Attr::VelocityVector, body->GetVelocity());
    }
}
}

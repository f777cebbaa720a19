//------------------------------------------------------------------------------
//  ky/shipbody.cc
//------------------------------------------------------------------------------
#include "ky/shipbody.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "game/property.h"
#include "physics/level.h"
#include "physics/server.h"

//------------------------------------------------------------------------------
Ptr<Physics::SpaceshipEntity> ShipBody::Attach(Game::Entity* entity)
{
    // The level is looked up on every call, so the ship joins whichever physics level is current
    // at that moment; with none loaded the assert stops here.
    Physics::Level* physicsLevel = Physics::Server::Instance()->GetLevel();
    n_assert2(physicsLevel, "a ship flies in the current physics level");
    Ptr<Physics::SpaceshipEntity> ship = Physics::SpaceshipEntity::Create();
    // ray and contact queries lead back to the game entity through it
    ship->SetUserData(entity->GetUniqueId());
    // The composite name and transform are set before AttachEntity, so the ship enters the level
    // already named and placed at the entity's transform rather than at the origin.
    ship->SetCompositeName(entity->GetString(Attr::Physics));
    ship->SetTransform(entity->GetMatrix44(Attr::Transform));
    physicsLevel->AttachEntity(ship);
    return ship;
}

//------------------------------------------------------------------------------
void ShipBody::Detach(Physics::SpaceshipEntity* ship)
{
    Physics::Level* physicsLevel = Physics::Server::Instance()->GetLevel();
    n_assert2(physicsLevel, "the ship leaves the current physics level");
    // A ship whose level is not the current one is left untouched, so detaching after its level
    // has gone does nothing.
    if (ship->GetLevel() == physicsLevel)
    {
        physicsLevel->RemoveEntity(ship);
    }
}

//------------------------------------------------------------------------------
void ShipBody::SetupFlyingDefaults(Game::Entity* entity)
{
    entity->SetVector3(Attr::VelocityVector, vector3(0.0f, 0.0f, 0.0f));
    entity->SetFloat(Attr::RelVelocity, 1.0f);
    entity->SetFloat(Attr::MaxVelocity, 8.0f);
    entity->SetBool(Attr::Moving, false);
}

//------------------------------------------------------------------------------
void ShipBody::Stop(Game::Entity* entity, Physics::SpaceshipEntity* ship)
{
    ship->SetDesiredVelocity(vector3(0.0f, 0.0f, 0.0f));
    entity->SetBool(Attr::Moving, false);
    entity->SetVector3(Attr::VelocityVector, vector3(0.0f, 0.0f, 0.0f));
}

//------------------------------------------------------------------------------
/**
    One message serves every frame unless a receiver kept the last one.
*/
void ShipBody::WriteBack(Game::Property* owner, Physics::SpaceshipEntity* ship,
                         Ptr<Message::UpdateTransform>& updateMsg)
{
    // When the step left the transform unchanged, no update is sent, but the velocity below is
    // still copied on every call.
    if (ship->HasTransformChanged())
    {
        // The reference held here counts as one, so a count above one means a receiver kept the
        // last message and rewriting it would change what that receiver sees; a new one is made
        // then, and on the first call.
        if (!updateMsg.isvalid() || (updateMsg->GetRefCount() > 1))
        {
            updateMsg = Message::UpdateTransform::Create();
        }
        updateMsg->transform = ship->GetTransform();
        // SendSync is handled at once, and a receiver may take the entity away, which is why the
        // owner is checked again before the velocity is written.
        owner->GetEntity()->SendSync(updateMsg);
    }
    if (owner->IsActive() && owner->HasEntity())
    {
        owner->GetEntity()->SetVector3(Attr::VelocityVector, ship->GetVelocity());
    }
}

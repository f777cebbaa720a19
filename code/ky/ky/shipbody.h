#ifndef KY_SHIPBODY_H
#define KY_SHIPBODY_H
//------------------------------------------------------------------------------
//  ShipBody
//
//  What the properties that own a Physics::SpaceshipEntity (the player's
//  ship, the AI's ships, the rockets) do alike with it: put it into the
//  current physics level for their game entity, take it out again, and
//  after each physics step write its transform and velocity back into the
//  entity, through one transform update reused while no receiver keeps it;
//  and for the bodies that fly by themselves, their attributes and stop.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "ky/spaceshipentity.h"
#include "msg/updatetransform.h"

namespace Game
{
class Entity;
class Property;
}

class ShipBody
{
public:
    /// the ship of the entity's composite (Attr::Physics) at its transform,
    /// attached to the current level; its owner id is the entity's unique id
    static Ptr<Physics::SpaceshipEntity> Attach(Game::Entity* entity);
    /// out of the current level, unless a level that went first took it
    static void Detach(Physics::SpaceshipEntity* ship);
    /// the attributes of a body that flies by itself (the AI's ships, the
    /// rockets): standing, full speed 8
    static void SetupFlyingDefaults(Game::Entity* entity);
    /// no velocity wanted, the entity at rest
    static void Stop(Game::Entity* entity, Physics::SpaceshipEntity* ship);
    /// the ship's transform (when it changed) and velocity into the owner's
    /// entity; a receiver of the update may take the entity away
    static void WriteBack(Game::Property* owner, Physics::SpaceshipEntity* ship,
                          Ptr<Message::UpdateTransform>& updateMsg);
};
#endif

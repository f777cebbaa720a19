#ifndef PHYSICS_ENTITY_H
#define PHYSICS_ENTITY_H
//------------------------------------------------------------------------------
//  Physics::Entity
//
//  Placeholder until the physics layer is built: an entity of the physics
//  world with its unique id and the game entity id it carries. It is in
//  the physics server's registry for as long as it exists.
//------------------------------------------------------------------------------
#include "foundation/factory.h"

namespace Physics
{
class Entity : public Foundation::RefCounted
{
    VL_DECLARE_CLASS(Entity)
public:
    /// needs the physics server
    Entity();
    virtual ~Entity();

    int GetUniqueId() const { return this->uniqueId; }
    /// the owning game entity's unique id, 0 for none
    void SetUserData(int d) { this->userData = d; }
    int GetUserData() const { return this->userData; }

private:
    static int uniqueIdCounter;

    int uniqueId;
    int userData;
};
}
#endif

#ifndef PHYSICS_CONTACTPOINT_H
#define PHYSICS_CONTACTPOINT_H
//------------------------------------------------------------------------------
//  Physics::ContactPoint
//
//  The value record of every collision and ray query: where the touched
//  shape was met, its normal, the depth (for rays the distance from the
//  ray's start), and the touched shape's entity, body and material. Ids
//  rather than pointers: the entity may be gone by the time the record is
//  read, and then the lookups answer null.
//------------------------------------------------------------------------------
#include "mathlib/vector.h"

namespace Physics
{
class Entity;
class RigidBody;

class ContactPoint
{
public:
    /// the touched physics entity, or null when it has none or is gone
    Entity* GetEntity() const;
    /// the touched rigid body, or null when its entity is gone or has no
    /// composite holding it
    RigidBody* GetRigidBody() const;

    vector3 position;
    vector3 upVector = vector3(0.0f, 1.0f, 0.0f);
    float depth = 0.0f;
    int entityId = 0;
    int rigidBodyId = 0;
    int materialType = -1;
};
}
#endif

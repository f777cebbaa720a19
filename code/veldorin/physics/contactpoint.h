#ifndef PHYSICS_CONTACTPOINT_H
#define PHYSICS_CONTACTPOINT_H
//------------------------------------------------------------------------------
//  Physics::ContactPoint
//
//  Placeholder until the physics layer is built: the value record of a
//  collision or ray query.
//------------------------------------------------------------------------------
#include "mathlib/vector.h"

namespace Physics
{
class Entity;

class ContactPoint
{
public:
    /// the touched physics entity, or null when it has none or is gone
    Entity* GetEntity() const;

    vector3 position;
    vector3 upVector = vector3(0.0f, 1.0f, 0.0f);
    float depth = 0.0f;
    int entityId = 0;
    int rigidBodyId = 0;
    int materialType = -1;
};
}
#endif

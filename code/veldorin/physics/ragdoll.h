#ifndef PHYSICS_RAGDOLL_H
#define PHYSICS_RAGDOLL_H
//------------------------------------------------------------------------------
//  Physics::Ragdoll
//
//  A stand-in, placeholder until its subsystem is built: the composite of a
//  "ragdoll" composite file, whose bodies will stand for the bones of an
//  animated character. For now it is a plain composite, so such files load
//  and simulate; binding to a character comes with the ragdoll itself.
//------------------------------------------------------------------------------
#include "physics/composite.h"

namespace Physics
{
class Ragdoll : public Composite
{
    VL_DECLARE_FACTORY(Ragdoll)
public:
    Ragdoll();
    virtual ~Ragdoll();
};
}
#endif

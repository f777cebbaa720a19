//------------------------------------------------------------------------------
//  physics/ragdoll.cc (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "physics/ragdoll.h"

VL_IMPLEMENT_FACTORY(Physics::Ragdoll, Physics::Composite)

namespace Physics
{
Ragdoll::Ragdoll()
{
}

Ragdoll::~Ragdoll()
{
}
}

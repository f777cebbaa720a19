//------------------------------------------------------------------------------
//  physics/areaimpulse.cc
//------------------------------------------------------------------------------
#include "physics/areaimpulse.h"

VL_IMPLEMENT_FACTORY(Physics::AreaImpulse, Foundation::RefCounted)

namespace Physics
{
AreaImpulse::AreaImpulse()
{
}

AreaImpulse::~AreaImpulse()
{
}

// The base applies no impulse; a derived kind overrides this.
void AreaImpulse::Apply()
{
}
}

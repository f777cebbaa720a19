//------------------------------------------------------------------------------
//  properties/physicsproperty.cc
//------------------------------------------------------------------------------
#include "properties/physicsproperty.h"

VL_IMPLEMENT_FACTORY(Properties::PhysicsProperty, Game::Property)

namespace Properties
{
PhysicsProperty::PhysicsProperty()
{
}

PhysicsProperty::~PhysicsProperty()
{
}
}

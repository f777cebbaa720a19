//------------------------------------------------------------------------------
//  properties/environmentcollideproperty.cc
//------------------------------------------------------------------------------
#include "properties/environmentcollideproperty.h"

VL_IMPLEMENT_FACTORY(Properties::EnvironmentCollideProperty, Game::Property)

namespace Properties
{
EnvironmentCollideProperty::EnvironmentCollideProperty()
{
}

EnvironmentCollideProperty::~EnvironmentCollideProperty()
{
}

void EnvironmentCollideProperty::AddShape(Physics::Shape* shape)
{
    n_assert(shape);
    this->collideShapes.Append(shape);
}
}

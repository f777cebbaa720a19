//------------------------------------------------------------------------------
//  properties/pathanimproperty.cc
//------------------------------------------------------------------------------
#include "properties/pathanimproperty.h"

VL_IMPLEMENT_FACTORY(Properties::PathAnimProperty, Game::Property)

namespace Properties
{
PathAnimProperty::PathAnimProperty()
{
}

PathAnimProperty::~PathAnimProperty()
{
}
}

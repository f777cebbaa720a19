//------------------------------------------------------------------------------
//  properties/graphicsproperty.cc
//------------------------------------------------------------------------------
#include "properties/graphicsproperty.h"

VL_IMPLEMENT_FACTORY(Properties::GraphicsProperty, Game::Property)

namespace Properties
{
GraphicsProperty::GraphicsProperty()
{
}

GraphicsProperty::~GraphicsProperty()
{
}
}

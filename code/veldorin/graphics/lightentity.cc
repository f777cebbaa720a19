//------------------------------------------------------------------------------
//  graphics/lightentity.cc
//------------------------------------------------------------------------------
#include "graphics/lightentity.h"

VL_IMPLEMENT_FACTORY(Graphics::LightEntity, Graphics::Entity)

namespace Graphics
{
LightEntity::LightEntity()
{
}

LightEntity::~LightEntity()
{
}
}

//------------------------------------------------------------------------------
//  properties/abstractgraphicsproperty.cc
//------------------------------------------------------------------------------
#include "properties/abstractgraphicsproperty.h"

#include "attr/attributes.h"
#include "game/entity.h"

VL_IMPLEMENT_FACTORY(Properties::AbstractGraphicsProperty, Game::Property)

namespace Properties
{
AbstractGraphicsProperty::AbstractGraphicsProperty()
{
}

AbstractGraphicsProperty::~AbstractGraphicsProperty()
{
}

int AbstractGraphicsProperty::GetActiveEntityPools() const
{
    // This property runs only for entities of the live pool, the same pool the physics and actor
    // properties in these files use.
    return Game::Entity::LivePool;
}

nString AbstractGraphicsProperty::GetGraphicsResource() const
{
    // The attribute is read again on each call, so a change to Attr::Graphics reaches the next
    // caller; subclasses can override this to name some other resource.
    return this->GetEntity()->GetString(Attr::Graphics);
}
}

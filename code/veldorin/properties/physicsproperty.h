#ifndef PROPERTIES_PHYSICSPROPERTY_H
#define PROPERTIES_PHYSICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::PhysicsProperty
//
//  Placeholder until the standard properties are built: its entity takes no part in the simulation yet.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"

namespace Properties
{
class PhysicsProperty : public Game::Property
{
    VL_DECLARE_FACTORY(PhysicsProperty)
public:
    PhysicsProperty();
    virtual ~PhysicsProperty();
};
}
#endif

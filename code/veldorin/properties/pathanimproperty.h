#ifndef PROPERTIES_PATHANIMPROPERTY_H
#define PROPERTIES_PATHANIMPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::PathAnimProperty
//
//  Placeholder until the standard properties are built: its entity does not move along its path yet.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"

namespace Properties
{
class PathAnimProperty : public Game::Property
{
    VL_DECLARE_FACTORY(PathAnimProperty)
public:
    PathAnimProperty();
    virtual ~PathAnimProperty();
};
}
#endif

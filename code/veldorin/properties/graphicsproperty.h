#ifndef PROPERTIES_GRAPHICSPROPERTY_H
#define PROPERTIES_GRAPHICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::GraphicsProperty
//
//  Placeholder until the standard properties are built: gives its entity no graphics yet.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"

namespace Properties
{
class GraphicsProperty : public Game::Property
{
    VL_DECLARE_FACTORY(GraphicsProperty)
public:
    GraphicsProperty();
    virtual ~GraphicsProperty();
};
}
#endif

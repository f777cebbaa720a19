#ifndef PROPERTIES_ABSTRACTGRAPHICSPROPERTY_H
#define PROPERTIES_ABSTRACTGRAPHICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::AbstractGraphicsProperty
//
//  Names an entity's graphics resource (Attr::Graphics). Code that needs an
//  entity's graphics looks for its first property of this type.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"
#include "util/nstring.h"

namespace Properties
{
class AbstractGraphicsProperty : public Game::Property
{
    VL_DECLARE_FACTORY(AbstractGraphicsProperty)
public:
    AbstractGraphicsProperty();
    virtual ~AbstractGraphicsProperty();

    /// live entities only
    int GetActiveEntityPools() const override;
    /// the entity's Attr::Graphics
    virtual nString GetGraphicsResource() const;
};
}
#endif

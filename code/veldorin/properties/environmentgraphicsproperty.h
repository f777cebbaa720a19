#ifndef PROPERTIES_ENVIRONMENTGRAPHICSPROPERTY_H
#define PROPERTIES_ENVIRONMENTGRAPHICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::EnvironmentGraphicsProperty
//
//  The graphics entities of all static scenery of a level, merged into one
//  game entity by the environment loader, which fills the property before
//  the entity is attached. The entities are in the current graphics level
//  while the property is active and are released when it is deactivated;
//  the property does nothing per frame.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/property.h"
#include "graphics/entity.h"
#include "util/narray.h"

namespace Properties
{
class EnvironmentGraphicsProperty : public Game::Property
{
    VL_DECLARE_FACTORY(EnvironmentGraphicsProperty)
public:
    EnvironmentGraphicsProperty();
    /// the property is deactivated first
    virtual ~EnvironmentGraphicsProperty();

    /// live entities only
    int GetActiveEntityPools() const override;
    /// every entity into the current graphics level, in order
    void OnActivate() override;
    /// every entity out of the level; the array is emptied
    void OnDeactivate() override;

    /// entities made without attaching them to a level
    void AddGraphicsEntities(const nArray<Ptr<Graphics::Entity>>& entities);
    const nArray<Ptr<Graphics::Entity>>& GetGraphicsEntities() const { return this->graphicsEntities; }
    int GetNumGraphicsEntities() const { return this->graphicsEntities.Size(); }

private:
    nArray<Ptr<Graphics::Entity>> graphicsEntities;
};
}
#endif

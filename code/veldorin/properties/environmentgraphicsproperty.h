#ifndef PROPERTIES_ENVIRONMENTGRAPHICSPROPERTY_H
#define PROPERTIES_ENVIRONMENTGRAPHICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::EnvironmentGraphicsProperty
//
//  Placeholder until the standard properties are built: holds the graphics
//  entities of a level's static scenery and puts them into the graphics
//  level while its entity is active.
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
    virtual ~EnvironmentGraphicsProperty();

    void OnActivate() override;
    void OnDeactivate() override;

    void AddGraphicsEntities(const nArray<Ptr<Graphics::Entity>>& entities);
    int GetNumGraphicsEntities() const { return this->graphicsEntities.Size(); }

private:
    nArray<Ptr<Graphics::Entity>> graphicsEntities;
};
}
#endif

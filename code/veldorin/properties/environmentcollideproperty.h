#ifndef PROPERTIES_ENVIRONMENTCOLLIDEPROPERTY_H
#define PROPERTIES_ENVIRONMENTCOLLIDEPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::EnvironmentCollideProperty
//
//  The static collide shapes of all scenery of a level, merged into one game
//  entity by the environment loader, which adds them before the entity is
//  attached. The shapes are in the current physics level's static space
//  while the property is active and are released when it is deactivated;
//  the property does nothing per frame.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/property.h"
#include "physics/shape.h"
#include "util/narray.h"

namespace Properties
{
class EnvironmentCollideProperty : public Game::Property
{
    VL_DECLARE_FACTORY(EnvironmentCollideProperty)
public:
    EnvironmentCollideProperty();
    /// the property is deactivated first
    virtual ~EnvironmentCollideProperty();

    /// live entities only
    int GetActiveEntityPools() const override;
    /// every shape into the current physics level as a static shape
    void OnActivate() override;
    /// every shape out of the level; the array is emptied
    void OnDeactivate() override;

    /// a shape for the next activation
    void AddShape(Physics::Shape* shape);
    int GetNumShapes() const { return this->collideShapes.Size(); }
    Physics::Shape* GetShapeAt(int index) const { return this->collideShapes[index]; }

private:
    nArray<Ptr<Physics::Shape>> collideShapes;
};
}
#endif

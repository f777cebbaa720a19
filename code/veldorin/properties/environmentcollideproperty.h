#ifndef PROPERTIES_ENVIRONMENTCOLLIDEPROPERTY_H
#define PROPERTIES_ENVIRONMENTCOLLIDEPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::EnvironmentCollideProperty
//
//  Placeholder until the standard properties are built: holds the collide
//  shapes of a level's static scenery; nothing collides with them yet.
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
    virtual ~EnvironmentCollideProperty();

    void AddShape(Physics::Shape* shape);
    int GetNumShapes() const { return this->collideShapes.Size(); }
    Physics::Shape* GetShapeAt(int index) const { return this->collideShapes[index]; }

private:
    nArray<Ptr<Physics::Shape>> collideShapes;
};
}
#endif

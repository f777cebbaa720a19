#ifndef PHYSICS_LEVEL_H
#define PHYSICS_LEVEL_H
//------------------------------------------------------------------------------
//  Physics::Level
//
//  Placeholder until the physics layer is built: an empty level that only
//  knows whether the physics server has activated it.
//------------------------------------------------------------------------------
#include "foundation/factory.h"

namespace Physics
{
class Level : public Foundation::RefCounted
{
    VL_DECLARE_CLASS(Level)
public:
    Level();
    virtual ~Level();

    virtual void OnActivate();
    virtual void OnDeactivate();
    bool IsActive() const { return this->isActive; }

private:
    bool isActive;
};
}
#endif

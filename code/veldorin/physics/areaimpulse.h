#ifndef PHYSICS_AREAIMPULSE_H
#define PHYSICS_AREAIMPULSE_H
//------------------------------------------------------------------------------
//  Physics::AreaImpulse
//
//  An impulse applied to whatever is in an area, such as an explosion's
//  push. The base applies nothing; a kind of impulse overrides Apply.
//------------------------------------------------------------------------------
#include "foundation/factory.h"

namespace Physics
{
class AreaImpulse : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(AreaImpulse)
public:
    AreaImpulse();
    virtual ~AreaImpulse();

    /// does nothing here
    virtual void Apply();
};
}
#endif

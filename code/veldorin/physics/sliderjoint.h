#ifndef PHYSICS_SLIDERJOINT_H
#define PHYSICS_SLIDERJOINT_H
//------------------------------------------------------------------------------
//  Physics::SliderJoint
//
//  A slider: the bodies move against each other along axis 0 only, without
//  turning. Its stops and motor speed are lengths and speeds along the axis.
//------------------------------------------------------------------------------
#include "physics/joint.h"

namespace Physics
{
class SliderJoint : public Joint
{
    VL_DECLARE_FACTORY(SliderJoint)
public:
    SliderJoint();
    virtual ~SliderJoint();

    void Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m) override;
    void UpdateTransform(const matrix44& m) override;
};
}
#endif

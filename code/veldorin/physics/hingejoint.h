#ifndef PHYSICS_HINGEJOINT_H
#define PHYSICS_HINGEJOINT_H
//------------------------------------------------------------------------------
//  Physics::HingeJoint
//
//  A hinge: the bodies turn against each other about one axis through the
//  anchor. Axis 0 carries its limits and motor.
//------------------------------------------------------------------------------
#include "physics/joint.h"

namespace Physics
{
class HingeJoint : public Joint
{
    VL_DECLARE_FACTORY(HingeJoint)
public:
    HingeJoint();
    virtual ~HingeJoint();

    void Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m) override;
    void UpdateTransform(const matrix44& m) override;
    void RenderDebug() override;

    /// in the composite's frame
    void SetAnchor(const vector3& v) { this->anchor = v; }
    const vector3& GetAnchor() const { return this->anchor; }

private:
    vector3 anchor;
};
}
#endif

#ifndef PHYSICS_UNIVERSALJOINT_H
#define PHYSICS_UNIVERSALJOINT_H
//------------------------------------------------------------------------------
//  Physics::UniversalJoint
//
//  A universal joint: two perpendicular axes through the anchor, axis 0 on
//  the first body, axis 1 on the second; each carries its limits and motor.
//------------------------------------------------------------------------------
#include "physics/joint.h"

namespace Physics
{
class UniversalJoint : public Joint
{
    VL_DECLARE_FACTORY(UniversalJoint)
public:
    UniversalJoint();
    virtual ~UniversalJoint();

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

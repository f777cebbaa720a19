#ifndef PHYSICS_BALLJOINT_H
#define PHYSICS_BALLJOINT_H
//------------------------------------------------------------------------------
//  Physics::BallJoint
//
//  A ball-and-socket joint: the bodies keep the anchor in common and turn
//  freely about it.
//------------------------------------------------------------------------------
#include "physics/joint.h"

namespace Physics
{
class BallJoint : public Joint
{
    VL_DECLARE_FACTORY(BallJoint)
public:
    BallJoint();
    virtual ~BallJoint();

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

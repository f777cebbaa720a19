#ifndef PHYSICS_HINGE2JOINT_H
#define PHYSICS_HINGE2JOINT_H
//------------------------------------------------------------------------------
//  Physics::Hinge2Joint
//
//  A hinge-2 joint, a wheel on a steered suspension: axis 0 (steering) on
//  the first body, axis 1 (the wheel's axle) on the second, meeting at the
//  anchor, with a suspension along axis 0. It always joins two bodies, and
//  its axes must not be parallel.
//------------------------------------------------------------------------------
#include "physics/joint.h"

namespace Physics
{
class Hinge2Joint : public Joint
{
    VL_DECLARE_FACTORY(Hinge2Joint)
public:
    Hinge2Joint();
    virtual ~Hinge2Joint();

    void Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m) override;
    void UpdateTransform(const matrix44& m) override;
    void RenderDebug() override;

    /// in the composite's frame
    void SetAnchor(const vector3& v) { this->anchor = v; }
    const vector3& GetAnchor() const { return this->anchor; }
    void SetSuspensionErp(float v) { this->suspensionErp = v; }
    float GetSuspensionErp() const { return this->suspensionErp; }
    void SetSuspensionCfm(float v) { this->suspensionCfm = v; }
    float GetSuspensionCfm() const { return this->suspensionCfm; }

private:
    vector3 anchor;
    float suspensionErp;
    float suspensionCfm;
};
}
#endif

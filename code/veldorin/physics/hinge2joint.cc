//------------------------------------------------------------------------------
//  physics/hinge2joint.cc
//------------------------------------------------------------------------------
#include "physics/hinge2joint.h"

VL_IMPLEMENT_FACTORY(Physics::Hinge2Joint, Physics::Joint)

namespace Physics
{
Hinge2Joint::Hinge2Joint() :
    Joint(Hinge2),
    suspensionErp(0.2f),
    suspensionCfm(0.0f)
{
    // Axis 0 along y and axis 1 along z: the defaults are not parallel, which ODE needs of a
    // hinge-2's two axes.
    this->SetAxisCount(2);
    this->GetAxis(0).axis.Set(0.0f, 1.0f, 0.0f);
    this->GetAxis(1).axis.Set(0.0f, 0.0f, 1.0f);
}

Hinge2Joint::~Hinge2Joint()
{
}

void Hinge2Joint::Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m)
{
    n_assert2(!this->IsAttached(), "a joint is attached once");
    // ODE refuses a hinge-2 on one body, and only says so in general terms
    n_assert2(this->GetBody1() && this->GetBody2(), "a hinge-2 joint joins two bodies");
    // The axis and suspension parameters are set on the new ODE joint before Joint::Attach runs.
    this->odeJointId = dJointCreateHinge2(worldId, groupId);
    this->ApplyAxisParams(&dJointSetHinge2Param, 0, 0);
    this->ApplyAxisParams(&dJointSetHinge2Param, 1, 1);
    // ODE applies the suspension along the first axis.
    dJointSetHinge2Param(this->odeJointId, dParamSuspensionERP, this->suspensionErp);
    dJointSetHinge2Param(this->odeJointId, dParamSuspensionCFM, this->suspensionCfm);
    Joint::Attach(worldId, groupId, m);
}

void Hinge2Joint::UpdateTransform(const matrix44& m)
{
    // Anchor and axes are stored in the composite's frame and moved into world space by m each
    // time: the point takes the translation, the directions only the rotation.
    const vector3 a = m.TransformPoint(this->anchor);
    const vector3 axis1 = m.TransformDirection(this->GetAxis(0).axis);
    const vector3 axis2 = m.TransformDirection(this->GetAxis(1).axis);
    dJointSetHinge2Anchor(this->odeJointId, a.x, a.y, a.z);
    // both axes at once: ODE checks them as a pair
    const dReal odeAxis1[3] = {axis1.x, axis1.y, axis1.z};
    const dReal odeAxis2[3] = {axis2.x, axis2.y, axis2.z};
    dJointSetHinge2Axes(this->odeJointId, odeAxis1, odeAxis2);
}

void Hinge2Joint::RenderDebug()
{
    // A detached joint has no ODE id to ask; the anchor is read back from ODE, so the drawing
    // shows where the solver actually holds it.
    if (this->IsAttached())
    {
        dVector3 a;
        dJointGetHinge2Anchor(this->odeJointId, a);
        RenderAnchor(a);
    }
}
}

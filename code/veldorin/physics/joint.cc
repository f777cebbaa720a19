//------------------------------------------------------------------------------
//  physics/joint.cc
//------------------------------------------------------------------------------
#include "physics/joint.h"

#include "gfx2/ngfxserver2.h"

// Holds the lifecycle every joint kind shares. A kind's Attach creates its ODE joint and may push
// axis settings through ApplyAxisParams, then calls the base Attach, which connects the bodies and
// calls the virtual UpdateTransform to place the joint. Detach destroys the ODE joint and clears
// the id that IsAttached tests, and the destructor does so for a joint still attached.
VL_IMPLEMENT_RTTI(Physics::Joint, Foundation::RefCounted)

namespace Physics
{
//------------------------------------------------------------------------------
Joint::Joint(Type t) :
    odeJointId(nullptr),
    type(t)
{
}

//------------------------------------------------------------------------------
Joint::~Joint()
{
    if (this->IsAttached())
    {
        this->Detach();
    }
}

//------------------------------------------------------------------------------
void Joint::SetBodies(RigidBody* b1, RigidBody* b2)
{
    this->body1 = b1;
    this->body2 = b2;
}

//------------------------------------------------------------------------------
/**
    The base part of every kind's Attach, once the kind has created its ODE
    joint and set its parameters.
*/
void Joint::Attach(dWorldID /*worldId*/, dJointGroupID /*groupId*/, const matrix44& m)
{
    // A kind that calls this before creating its ODE joint stops here.
    n_assert2(this->IsAttached(), "the kind creates its ODE joint first");
    dBodyID bodyID1 = nullptr;
    dBodyID bodyID2 = nullptr;
    // An absent body stays null, which ODE reads as the static world.
    if (this->body1.isvalid())
    {
        bodyID1 = this->body1->GetOdeBodyId();
        // A present body must already have its ODE body, so bodies are attached before their
        // joints.
        n_assert(0 != bodyID1);
    }
    if (this->body2.isvalid())
    {
        bodyID2 = this->body2->GetOdeBodyId();
        n_assert(0 != bodyID2);
    }
    // The bodies come before the anchor and axes because ODE derives the joint's reference frame
    // from the attached bodies' current poses when those are set.
    dJointAttach(this->odeJointId, bodyID1, bodyID2);
    this->UpdateTransform(m);
}

//------------------------------------------------------------------------------
void Joint::Detach()
{
    n_assert(this->IsAttached());
    dJointDestroy(this->odeJointId);
    this->odeJointId = nullptr;
}

//------------------------------------------------------------------------------
void Joint::UpdateTransform(const matrix44& /*m*/)
{
}

//------------------------------------------------------------------------------
void Joint::RenderDebug()
{
}

//------------------------------------------------------------------------------
void Joint::ApplyAxisParams(ParamSetter setter, int axisIndex, int group) const
{
    const JointAxis& a = this->axes[axisIndex];
    // ODE's parameter groups lie dParamGroup apart; for group 1, dParamLoStop + base is
    // dParamLoStop2, the setting of a hinge-2's second axis.
    const int base = group * dParamGroup;
    if (a.loStopEnabled)
    {
        setter(this->odeJointId, dParamLoStop + base, a.loStop);
    }
    if (a.hiStopEnabled)
    {
        setter(this->odeJointId, dParamHiStop + base, a.hiStop);
    }
    // These go out on every call; with the default fmax of 0 the motor applies no force.
    setter(this->odeJointId, dParamVel + base, a.velocity);
    setter(this->odeJointId, dParamFMax + base, a.fmax);
    setter(this->odeJointId, dParamFudgeFactor + base, a.fudgeFactor);
    setter(this->odeJointId, dParamBounce + base, a.bounce);
    setter(this->odeJointId, dParamCFM + base, a.cfm);
    setter(this->odeJointId, dParamStopERP + base, a.stopErp);
    setter(this->odeJointId, dParamStopCFM + base, a.stopCfm);
}

//------------------------------------------------------------------------------
void Joint::RenderAnchor(const dVector3 anchor)
{
    matrix44 model;
    model.Scale(vector3(0.1f, 0.1f, 0.1f));
    // SetTranslation writes the anchor after the scale, so the 0.1 scale shrinks the sphere but
    // leaves it centred on the anchor.
    model.SetTranslation(vector3(float(anchor[0]), float(anchor[1]), float(anchor[2])));
    nGfxServer2::Instance()->DrawShape(nGfxServer2::Sphere, model, vector4(1.0f, 0.0f, 1.0f, 1.0f));
}
}

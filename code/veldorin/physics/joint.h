#ifndef PHYSICS_JOINT_H
#define PHYSICS_JOINT_H
//------------------------------------------------------------------------------
//  Physics::Joint
//
//  Constrains the relative motion of two rigid bodies of a composite, or of
//  one body against the static world (a null body). The anchor and axes
//  are kept in the composite's frame together with ODE's limit and motor
//  settings per axis; attaching creates the ODE joint, and every move of
//  the composite re-derives the world anchor and axes from its transform.
//
//  The base holds what every kind shares: the bodies, the link name and
//  the axis records (none for the ball joint, one for hinge and slider,
//  two for universal and hinge-2, up to three for the angular motor). A
//  kind's Attach creates its ODE joint and sets its parameters, then the
//  base connects the bodies and places the joint.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "physics/jointaxis.h"
#include "physics/rigidbody.h"
#include "util/nfixedarray.h"
#include "util/nstring.h"

#include <ode/ode.h>

namespace Physics
{
class Joint : public Foundation::RefCounted
{
    VL_DECLARE_RTTI(Joint)
public:
    /// the kinds, one per class
    enum Type
    {
        Ball = 0,
        Hinge = 1,
        Universal = 2,
        Slider = 3,
        Hinge2 = 4,
        AngularMotor = 5,
    };

    explicit Joint(Type t);
    virtual ~Joint() = 0;

    /// creates the ODE joint in the world (and joint group, may be null),
    /// ties it to the bodies, which must be attached, and places it with
    /// the composite's transform
    virtual void Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m);
    /// destroys the ODE joint
    virtual void Detach();
    /// world anchor and axes from the composite's transform: anchors as
    /// points, axes as directions (rotated, never moved)
    virtual void UpdateTransform(const matrix44& m);
    /// a small sphere at the world anchor, for the kinds that have one
    virtual void RenderDebug();

    Type GetType() const { return this->type; }
    bool IsAttached() const { return nullptr != this->odeJointId; }
    dJointID GetJointId() const { return this->odeJointId; }

    /// either may be null: the joint then holds the other against the world
    void SetBodies(RigidBody* b1, RigidBody* b2);
    RigidBody* GetBody1() const { return this->body1.isvalid() ? this->body1.get() : nullptr; }
    RigidBody* GetBody2() const { return this->body2.isvalid() ? this->body2.get() : nullptr; }
    void SetLinkName(const nString& name) { this->linkName = name; }
    const nString& GetLinkName() const { return this->linkName; }

    int GetNumAxes() const { return this->axes.Size(); }
    /// an index outside the kind's axes ends the program
    JointAxis& GetAxis(int index) const { return this->axes[index]; }

protected:
    /// ODE's parameter setter of a kind
    typedef void (*ParamSetter)(dJointID, int, dReal);
    /// the stops while enabled, then every other field of the axis, as ODE
    /// parameter group 'group'
    void ApplyAxisParams(ParamSetter setter, int axisIndex, int group) const;
    /// draws the debug sphere at the world anchor
    static void RenderAnchor(const dVector3 anchor);
    /// (a kind with axes sizes them in its constructor)
    void SetAxisCount(int num) { this->axes.SetSize(num); }

    /// created by the kind's Attach, before the base part runs
    dJointID odeJointId;

private:
    Type type;
    Ptr<RigidBody> body1;
    Ptr<RigidBody> body2;
    nString linkName;
    mutable nFixedArray<JointAxis> axes;
};
}
#endif

#ifndef PHYSICS_RIGIDBODY_H
#define PHYSICS_RIGIDBODY_H
//------------------------------------------------------------------------------
//  Physics::RigidBody
//
//  One ODE body with the collision shapes that give it extent and mass.
//  Owned by a composite, which attaches it to the current level's world.
//  Before every step the body decides where its shapes live - the dynamic
//  space while ODE keeps it enabled, the static space while disabled, so
//  resting bodies only collide with moving ones - and damps and caps its
//  velocities; after the step it copies ODE's pose into its transform.
//
//  Transforms are row-vector matrices with the translation in row 3; ODE
//  uses column vectors, so rotations are transposed on the way across.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "physics/shape.h"
#include "util/nfixedarray.h"
#include "util/nstring.h"

#include <ode/ode.h>

namespace Physics
{
class Composite;
class Entity;

class RigidBody : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(RigidBody)
public:
    /// what a link name of the body names
    enum LinkType
    {
        ModelNode = 0,
        ShadowNode,
        JointNode,

        NumLinkTypes,
    };

    RigidBody();
    virtual ~RigidBody();

    /// declares the number of shapes; once, before Attach
    void BeginShapes(int num);
    void AddShape(Shape* shape);
    void EndShapes();
    int GetNumShapes() const { return this->shapeArray.Size(); }
    Shape* GetShapeAt(int index) const { return this->shapeArray[index]; }

    /// creates the ODE body in the world with the shapes in the space
    void Attach(dWorldID worldId, dSpaceID spaceId, const matrix44& m);
    void Detach();
    bool IsAttached() const { return nullptr != this->odeBodyId; }
    dBodyID GetOdeBodyId() const { return this->odeBodyId; }

    /// world transform; moves the ODE body when attached
    void SetTransform(const matrix44& m);
    const matrix44& GetTransform() const { return this->transform; }
    /// the pose inside the composite, with its inverse
    void SetInitialTransform(const matrix44& m);
    const matrix44& GetInitialTransform() const { return this->initialTransform; }
    const matrix44& GetInverseInitialTransform() const { return this->inverseInitialTransform; }

    /// also the entity of every shape
    void SetEntity(Entity* e);
    Entity* GetEntity() const { return this->entity; }
    void SetComposite(Composite* c) { this->composite = c; }
    Composite* GetComposite() const { return this->composite; }

    int GetUniqueId() const { return this->uniqueId; }
    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    void SetLinkName(LinkType type, const nString& n) { this->linkNames[type] = n; }
    const nString& GetLinkName(LinkType type) const { return this->linkNames[type]; }
    bool IsLinkValid(LinkType type) const { return this->linkNames[type].IsValid(); }
    void SetLinkIndex(int i) { this->linkIndex = i; }
    int GetLinkIndex() const { return this->linkIndex; }
    /// whether the body collides with bodies joined to it
    void SetJointCollide(bool b) { this->jointCollide = b; }
    bool GetJointCollide() const { return this->jointCollide; }
    /// fraction of the velocity removed before every step
    void SetAngularDamping(float d) { this->angularDamping = d; }
    float GetAngularDamping() const { return this->angularDamping; }
    void SetLinearDamping(float d) { this->linearDamping = d; }
    float GetLinearDamping() const { return this->linearDamping; }

    /// ODE's enabled state; false while detached
    bool IsEnabled() const;
    void SetEnabled(bool b);
    vector3 GetLinearVelocity() const;
    void SetLinearVelocity(const vector3& v);
    vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const vector3& v);
    /// adds the force that brings the linear velocity to the target within
    /// one step of the current level (unless other forces act), from the
    /// impulse mass x (target - velocity); nothing limits it
    void AddVelocityServoForce(const vector3& target);
    /// the world point in the body's frame
    vector3 GlobalToLocalPoint(const vector3& p) const;
    /// the body's mass as given to ODE
    const dMass& GetMass() const { return this->mass; }

    void RenderDebug();

    /// moves the shapes to the space matching the enabled state, damps
    void OnStepBefore();
    /// copies ODE's pose into the transform
    void OnStepAfter();
    /// resets the shapes' contact counts
    void OnFrameBefore();

    /// a body never leaves a step faster than this
    static const float MaxAngularVelocity;
    static const float MaxLinearVelocity;

private:
    /// removes the damping fractions and caps the velocities
    void ApplyDamping();

    static int uniqueIdCounter;

    matrix44 initialTransform;
    matrix44 inverseInitialTransform;
    matrix44 transform;
    int uniqueId;
    nString name;
    nFixedArray<nString> linkNames;
    int linkIndex;
    Composite* composite;
    Entity* entity;
    dBodyID odeBodyId;
    dMass mass;
    nFixedArray<Ptr<Shape>> shapeArray;
    int curShapeIndex;
    bool jointCollide;
    float angularDamping;
    float linearDamping;
};
}
#endif

#ifndef PHYSICS_COMPOSITE_H
#define PHYSICS_COMPOSITE_H
//------------------------------------------------------------------------------
//  Physics::Composite
//
//  A stand-in, placeholder until its subsystem is built: the rigid bodies of
//  one physics entity, attached to the level's world as a whole, placed
//  together and stepped through the entity's hooks; the composite follows its
//  first body. Joints and static shapes of composites are not here yet.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "mathlib/matrix.h"
#include "physics/rigidbody.h"
#include "util/nfixedarray.h"

#include <ode/ode.h>

namespace Physics
{
class Entity;

class Composite : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Composite)
public:
    Composite();
    virtual ~Composite();

    /// puts every body into the world and the dynamic space
    virtual void Attach(dWorldID worldId, dSpaceID dynamicSpaceId, dSpaceID staticSpaceId);
    virtual void Detach();
    bool IsAttached() const { return this->isAttached; }

    /// declares the number of bodies and releases the ones held
    virtual void BeginBodies(int num);
    virtual void AddBody(RigidBody* body);
    virtual void EndBodies();
    int GetNumBodies() const { return this->bodyArray.Size(); }
    RigidBody* GetBodyAt(int index) const { return this->bodyArray[index]; }
    /// null without bodies
    RigidBody* GetFirstBody() const;
    /// null for id 0 and for an id no body has
    RigidBody* GetBodyByUniqueId(int id) const;

    /// places the bodies at their initial transforms times the matrix
    void SetTransform(const matrix44& m);
    const matrix44& GetTransform() const { return this->transform; }
    /// every body of the composite, which must be attached
    void SetEnabled(bool b);
    /// true without bodies, else the first body's state
    bool IsEnabled() const;
    /// the entity of every body
    void SetEntity(Entity* e);
    Entity* GetEntity() const { return this->entity; }

    void RenderDebug();
    void OnFrameBefore();
    void OnStepBefore();
    /// the composite follows its first body
    void OnStepAfter();
    void OnFrameAfter();

private:
    matrix44 transform;
    nFixedArray<Ptr<RigidBody>> bodyArray;
    int curBodyIndex;
    bool inBeginBodies;
    bool isAttached;
    Entity* entity;
};
}
#endif

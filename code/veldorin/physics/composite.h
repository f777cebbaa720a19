#ifndef PHYSICS_COMPOSITE_H
#define PHYSICS_COMPOSITE_H
//------------------------------------------------------------------------------
//  Physics::Composite
//
//  The unit in which physical objects enter the simulation: rigid bodies,
//  the joints between them and static shapes that belong to no body. It is
//  filled once through one begin/add/end protocol per group, then attached
//  to the current level's world and spaces as a whole, moved, enabled and
//  stepped as a whole, and detached as a whole.
//
//  Each body's initial transform B is its pose inside the composite:
//  placing the composite at T puts the body at B x T (row vectors), and
//  after a step the composite follows its first body, T = inverse(B0) x W0.
//  Joints and static shapes take T itself: joints re-derive their world
//  anchors and axes from it, static shapes are placed at it.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "mathlib/matrix.h"
#include "physics/joint.h"
#include "physics/rigidbody.h"
#include "physics/shape.h"
#include "util/nfixedarray.h"
#include "util/nstring.h"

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

    /// bodies into the world and the dynamic space, then the joints (only
    /// when there are bodies), then the static shapes into the static space
    virtual void Attach(dWorldID worldId, dSpaceID dynamicSpaceId, dSpaceID staticSpaceId);
    virtual void Detach();
    bool IsAttached() const { return this->isAttached; }

    /// declares the number of bodies, releasing the ones held
    virtual void BeginBodies(int num);
    /// the composite becomes the body's owner
    virtual void AddBody(RigidBody* body);
    /// every declared body must have been added
    virtual void EndBodies();
    virtual void BeginJoints(int num);
    virtual void AddJoint(Joint* joint);
    virtual void EndJoints();
    virtual void BeginShapes(int num);
    virtual void AddShape(Shape* shape);
    virtual void EndShapes();

    int GetNumBodies() const { return this->bodyArray.Size(); }
    RigidBody* GetBodyAt(int index) const { return this->bodyArray[index]; }
    int GetNumJoints() const { return this->jointArray.Size(); }
    Joint* GetJointAt(int index) const { return this->jointArray[index]; }
    int GetNumShapes() const { return this->shapeArray.Size(); }
    Shape* GetShapeAt(int index) const { return this->shapeArray[index]; }
    /// null without bodies
    RigidBody* GetFirstBody() const;
    /// case-sensitive
    bool HasBodyWithName(const nString& name) const;
    /// the first body of that name, which must exist
    RigidBody* GetBodyByName(const nString& name) const;
    /// null for id 0 and for an id no body has
    RigidBody* GetBodyByUniqueId(int id) const;
    /// some body has a link name of that type
    bool HasLinkType(RigidBody::LinkType linkType) const;

    /// places bodies, joints and static shapes when attached; else only
    /// stored, and Attach places them
    void SetTransform(const matrix44& m);
    const matrix44& GetTransform() const { return this->transform; }
    /// whether the composite moved during the last frame
    bool HasTransformChanged() const { return this->transformChanged; }
    /// every body of the composite, which must be attached
    void SetEnabled(bool b);
    /// true without bodies, else the first body's state
    bool IsEnabled() const;
    /// the entity of every body and static shape
    void SetEntity(Entity* e);
    Entity* GetEntity() const { return this->entity; }

    void RenderDebug();
    void OnFrameBefore();
    void OnStepBefore();
    /// the composite follows its first body
    void OnStepAfter();
    /// decides whether the composite moved in this frame
    void OnFrameAfter();

    /// a move of at most this in every matrix element is no move
    static const float TransformChangeTolerance;

private:
    /// any body enabled, a SetTransform, or a move beyond the tolerance
    bool ComputeTransformChanged() const;

    matrix44 transform;
    matrix44 prevTransform;
    bool transformChanged;
    bool transformWasSet;
    nFixedArray<Ptr<RigidBody>> bodyArray;
    nFixedArray<Ptr<Joint>> jointArray;
    nFixedArray<Ptr<Shape>> shapeArray;
    int curBodyIndex;
    int curJointIndex;
    int curShapeIndex;
    Entity* entity;
    bool inBeginBodies;
    bool inBeginJoints;
    bool inBeginShapes;
    bool isAttached;
};
}
#endif

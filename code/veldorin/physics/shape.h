#ifndef PHYSICS_SHAPE_H
#define PHYSICS_SHAPE_H
//------------------------------------------------------------------------------
//  Physics::Shape
//
//  One collision geometry in the ODE world: a transform, a material, and
//  optionally the rigid body and physics entity it belongs to. The geom of
//  a body's shape is bound to the body with the shape's transform as its
//  offset, so it follows the body; a shape without body is static and its
//  transform is in world space.
//
//  A shape can outlive its body and entity (another entity's list of
//  touched shapes holds it): the body forgets itself in its shapes when it
//  goes, and the shape keeps only its entity's id and finds the entity in
//  the server's registry, so a shape of a gone entity names none.
//
//  The base class places the geom, binds it, sets its filter bits and
//  moves it between spaces; the subclasses create the actual geom and its
//  mass. The geom's user data is the shape, which is how the near
//  callback and the queries get back from ODE to shapes.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "physics/contactpoint.h"
#include "util/narray.h"

#include <ode/ode.h>

namespace Physics
{
class Entity;
class FilterSet;
class RigidBody;

class Shape : public Foundation::RefCounted
{
    VL_DECLARE_RTTI(Shape)
public:
    /// shape types, one per class
    enum Type
    {
        InvalidShapeType = 0,
        Box = 1,
        Sphere = 2,
        Mesh = 4,
        Capsule = 5,
    };

    explicit Shape(Type t);
    virtual ~Shape() = 0;

    /// draws the shape for debugging, placed with the parent matrix
    virtual void RenderDebug(const matrix44& parentMatrix);
    /// both shapes of a touching pair must accept before contacts are made;
    /// asks the entity when the other shape belongs to another one
    virtual bool OnCollide(Shape* shape);
    /// creates the geom in the space; false when it can't
    virtual bool Attach(dSpaceID spaceId);
    /// destroys the geom
    virtual void Detach();

    bool IsAttached() const { return nullptr != this->odeGeomId; }
    Type GetType() const { return this->type; }

    /// relative to the body for a shape of a body, else in world space; a
    /// static shape that is attached moves at once
    void SetTransform(const matrix44& m);
    const matrix44& GetTransform() const { return this->transform; }
    void SetMaterialType(int t) { this->materialType = t; }
    int GetMaterialType() const { return this->materialType; }
    void SetRigidBody(RigidBody* body) { this->rigidBody = body; }
    /// null for a static shape or once the body is gone
    RigidBody* GetRigidBody() const { return this->rigidBody; }
    void SetEntity(Entity* e);
    /// the living entity the shape belongs to, null for none or a gone one
    Entity* GetEntity() const;
    /// the unique id of that entity, 0 for none; stays after it is gone
    int GetEntityId() const { return this->entityId; }

    /// contacts counted since the body's last frame start
    void SetNumCollisions(int v);
    int GetNumCollisions() const;
    /// ODE collision filter: two geoms are tested when the category of one
    /// shares a bit with the collide bits of the other
    void SetCategoryBits(uint32_t bits);
    uint32_t GetCategoryBits() const { return this->categoryBits; }
    void SetCollideBits(uint32_t bits);
    uint32_t GetCollideBits() const { return this->collideBits; }
    /// the mass computed when attached, placed at the shape's transform;
    /// zero for a shape without volume or density
    const dMass& GetMass() const { return this->mass; }

    /// the geom, null while detached
    dGeomID GetGeomId() const { return this->odeGeomId; }
    /// the space holding the geom, null when in none
    dSpaceID GetSpaceId() const { return this->odeSpaceId; }
    void AttachToSpace(dSpaceID spaceId);
    void RemoveFromSpace();

    /// green for an enabled body, blue for a disabled one, yellow for static
    vector4 GetDebugColor() const;

    /// every touch of this shape with a shape of the current level, one
    /// contact per touched shape, into the emptied result
    void Collide(const FilterSet& excludeSet, nArray<ContactPoint>& result);

    /// placement of an ODE geom from a row-vector matrix
    static void SetGeomTransform(dGeomID geom, const matrix44& m);
    /// ODE's rotation from the upper 3 x 3 part of a row-vector matrix
    static void MatrixToOdeRotation(const matrix44& m, dMatrix3 rotation);
    /// the upper 3 x 3 part of a row-vector matrix from ODE's rotation
    static void OdeRotationToMatrix(const dReal* rotation, matrix44& m);

protected:
    /// places the geom at the transform, binds it to the body when there is
    /// one and puts it into the space
    void AttachGeom(dGeomID geomId, dSpaceID spaceId);
    /// moves the mass to the shape's transform
    void TransformMass();

    dMass mass;

private:
    static void OdeCollideCallback(void* data, dGeomID o1, dGeomID o2);

    Type type;
    matrix44 transform;
    int materialType;
    RigidBody* rigidBody;
    int entityId;
    int numCollisions;
    uint32_t categoryBits;
    uint32_t collideBits;
    dGeomID odeGeomId;
    dSpaceID odeSpaceId;
};
}
#endif

#ifndef PHYSICS_ENTITY_H
#define PHYSICS_ENTITY_H
//------------------------------------------------------------------------------
//  Physics::Entity
//
//  The physics side of a game entity. It owns one composite - set in code,
//  or loaded from the composite file of its composite name when it is first
//  activated - which it attaches to the current level's world when
//  activated and forwards the level's hooks and its transform to; it
//  records the shapes of other entities that touched it this frame.
//
//  A composite file that can't be loaded is reported and leaves the entity
//  active without physics, so the level holds nothing half-built.
//
//  Every entity is in the physics server's registry under its unique id while
//  it exists, so that contact points can name it.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "physics/composite.h"
#include "util/narray.h"
#include "util/nstring.h"

namespace Physics
{
class Level;
class Shape;

class Entity : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Entity)
public:
    /// needs the physics server
    Entity();
    virtual ~Entity();

    virtual void RenderDebug();
    /// attaches the composite to the current level's world, loading it from
    /// the composite name first when none was set
    virtual void OnActivate();
    virtual void OnDeactivate();
    /// disables the bodies: a new entity rests until something moves it
    virtual void OnAttachedToLevel(Level* levl);
    virtual void OnRemovedFromLevel();
    virtual void OnStepBefore();
    virtual void OnStepAfter();
    /// forgets the shapes that touched it in the last frame
    virtual void OnFrameBefore();
    virtual void OnFrameAfter();
    /// notes the other shape; never vetoes the contact
    virtual bool OnCollide(Shape* otherShape);
    virtual void SetTransform(const matrix44& m);
    virtual matrix44 GetTransform() const;
    /// whether the composite moved in the last frame; false without one
    virtual bool HasTransformChanged() const;
    /// the linear velocity of the first body, zero without one
    virtual vector3 GetVelocity() const;

    /// the composite file ("physics:NAME.xml") loaded when activated without
    /// a composite
    void SetCompositeName(const nString& name) { this->compositeName = name; }
    const nString& GetCompositeName() const { return this->compositeName; }

    /// takes the composite and hands it the entity's transform
    void SetComposite(Composite* c);
    const Ptr<Composite>& GetComposite() const { return this->composite; }
    void SetEnabled(bool b);
    bool IsEnabled() const;
    /// the other shapes that touched this one's since the frame started
    const nArray<Ptr<Shape>>& GetCollidedShapes() const { return this->collidedShapes; }

    Level* GetLevel() const { return this->level; }
    bool IsActive() const { return this->active; }
    int GetUniqueId() const { return this->uniqueId; }
    /// the owning game entity's unique id, 0 for none
    void SetUserData(int d) { this->userData = d; }
    int GetUserData() const { return this->userData; }
    /// the entity keeps its bodies asleep: nothing is wanted of them
    bool IsIdle() const { return this->idle; }
    /// scratch value of the server's entity queries
    void SetStamp(int s) { this->stamp = s; }
    int GetStamp() const { return this->stamp; }

protected:
    /// the rule of an entity that drives its bodies every step: asleep while
    /// nothing is wanted, one step whenever something woke them (a contact,
    /// or an owner that turned them); true when it drives in this step,
    /// with the bodies awake
    bool WakeToDrive(bool wanted);

private:
    static int uniqueIdCounter;

    nString compositeName;
    Ptr<Composite> composite;
    bool active;
    Level* level;
    matrix44 transform;
    int uniqueId;
    int userData;
    int stamp;
    bool idle;
    nArray<Ptr<Shape>> collidedShapes;
};
}
#endif

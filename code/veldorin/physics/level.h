#ifndef PHYSICS_LEVEL_H
#define PHYSICS_LEVEL_H
//------------------------------------------------------------------------------
//  Physics::Level
//
//  One simulated world: an ODE world with three collision spaces - the
//  common space holding the dynamic space (shapes of enabled bodies) and
//  the static space (environment shapes and the shapes of resting bodies)
//  - the physics entities living in it and the level's static shapes.
//
//  The level advances the simulation in fixed 0.01 s steps towards the time
//  the physics server hands it each frame; more than 0.5 s ahead, or any
//  time behind, and it jumps instead of stepping. Contacts found in the
//  near callback become ODE contact joints for one step, with friction and
//  bounce from the material table, and fast impacts broadcast a collision
//  sound. The ODE objects exist only while the level is active.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nprofiler.h"
#include "mathlib/vector.h"
#include "util/narray.h"
#include "util/nhashmap2.h"
#include "util/nwatched.h"

#include <ode/ode.h>

namespace Physics
{
class Entity;
class Shape;

class Level : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Level)
public:
    Level();
    virtual ~Level();

    /// creates the ODE world and spaces
    virtual void OnActivate();
    /// removes what is still attached and destroys the ODE objects
    virtual void OnDeactivate();
    /// one frame of simulation up to the time
    virtual void Trigger();
    bool IsActive() const { return nullptr != this->odeWorldId; }

    /// the time to simulate up to
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    /// the time simulated so far
    double GetSimTime() const { return this->simTime; }
    double GetStepSize() const { return this->stepSize; }
    /// steps run in the last frame
    int GetNumSteps() const { return this->numSteps; }

    /// the entity takes part in the simulation; only on the current level
    void AttachEntity(Entity* entity);
    /// the caller keeps its own reference across the call
    void RemoveEntity(Entity* entity);
    int GetNumEntities() const { return this->entityArray.Size(); }
    Entity* GetEntityAt(int index) const { return this->entityArray[index]; }
    /// a static shape into the static space; kept even when it can't attach
    void AttachShape(Shape* shape);
    void RemoveShape(Shape* shape);
    int GetNumShapes() const { return this->shapeArray.Size(); }
    Shape* GetShapeAt(int index) const { return this->shapeArray[index]; }

    dWorldID GetOdeWorldId() const { return this->odeWorldId; }
    dSpaceID GetOdeCommonSpaceId() const { return this->odeCommonSpaceId; }
    dSpaceID GetOdeStaticSpaceId() const { return this->odeStaticSpaceId; }
    dSpaceID GetOdeDynamicSpaceId() const { return this->odeDynamicSpaceId; }

    /// the static shapes, then the entities
    void RenderDebug();

    /// most contact joints made for one pair of shapes per step
    enum { MaxContacts = 16 };
    /// a pair of shapes sounds at most once in this time
    static const double CollisionSoundInterval;

private:
    /// ODE's near callback: the data is the level
    static void OdeNearCallback(void* data, dGeomID o1, dGeomID o2);
    /// the contact joints and the sound of one touching pair
    void HandleCollision(dGeomID o1, dGeomID o2);
    /// removes the first n contact records that aren't finite; answers how
    /// many are left
    static int DropBrokenContacts(int n);
    /// broadcasts the pair's sound when the impact is fast enough
    void PlayCollisionSound(Shape* shape1, Shape* shape2, const dContact& contact);
    /// the statistics of the frame
    void UpdateStatistics();

    double time;
    double stepSize;
    double simTime;
    nArray<Ptr<Entity>> entityArray;
    nArray<Ptr<Shape>> shapeArray;
    vector3 gravity;
    dWorldID odeWorldId;
    dSpaceID odeCommonSpaceId;
    dSpaceID odeStaticSpaceId;
    dSpaceID odeDynamicSpaceId;
    dJointGroupID contactJointGroup;
    /// physics-server time of a shape pair's last sound, keyed by the two
    /// shape pointers, lower first
    nHashMap2<double> collisionSoundTimes;

    nProfiler profFrameBefore;
    nProfiler profFrameAfter;
    nProfiler profStepBefore;
    nProfiler profStepAfter;
    nProfiler profCollide;
    nProfiler profStep;
    nProfiler profJointGroupEmpty;

    int numSteps;
    int numSpaceCollides;
    int numNearCallbacks;
    int numCollides;
    int numCollided;

    nWatched statsSpaceCollideCalled;
    nWatched statsNearCallbackCalled;
    nWatched statsCollideCalled;
    nWatched statsCollided;
    nWatched statsSpaces;
    nWatched statsShapes;

    /// the contact records of the running collision, shared by all levels
    static dContact contacts[MaxContacts];
};
}
#endif

#ifndef PHYSICS_SERVER_H
#define PHYSICS_SERVER_H
//------------------------------------------------------------------------------
//  Physics::Server
//
//  The physics singleton. It keeps ODE initialised for as long as it
//  exists, loads the material table when opened, holds the current level,
//  steps it once per frame to the time the system time source pushes,
//  creates the physics objects, and answers ray and proximity queries
//  against the current level with contact points. Physics entities
//  register here under their unique ids, so contact points can name them.
//
//  Queries share one contact array and one ray, sized up front: a ray query
//  allocates nothing. They must not nest, nor run inside the level's step.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "physics/contactpoint.h"
#include "physics/entity.h"
#include "physics/filterset.h"
#include "physics/level.h"
#include "physics/ray.h"
#include "physics/shape.h"
#include "util/narray.h"
#include "util/nkeyarray.h"
#include "util/nstring.h"

namespace Physics
{
class AMotor;
class BallJoint;
class BoxShape;
class CapsuleShape;
class Composite;
class Hinge2Joint;
class HingeJoint;
class MeshShape;
class Ragdoll;
class RigidBody;
class SliderJoint;
class SphereShape;
class UniversalJoint;

class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    /// initialises ODE
    Server();
    /// must be closed; closes ODE
    virtual ~Server();

    /// loads the material table; a missing or broken table is reported and
    /// the server opens regardless, with shapes falling back to defaults
    virtual bool Open();
    /// drops the current level
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// steps the current level to the server's time
    virtual void Trigger();

    /// the factories answer new objects with a count of 0 for the caller's Ptr
    virtual Composite* CreateComposite();
    virtual Ragdoll* CreateRagdoll();
    virtual RigidBody* CreateRigidBody();
    virtual HingeJoint* CreateHingeJoint();
    virtual Hinge2Joint* CreateHinge2Joint();
    virtual UniversalJoint* CreateUniversalJoint();
    virtual SliderJoint* CreateSliderJoint();
    virtual BallJoint* CreateBallJoint();
    virtual AMotor* CreateAMotor();
    virtual BoxShape* CreateBoxShape(const matrix44& m, int materialType, const vector3& size);
    virtual SphereShape* CreateSphereShape(const matrix44& m, int materialType, float radius);
    virtual CapsuleShape* CreateCapsuleShape(const matrix44& m, int materialType, float radius, float length);
    /// a triangle-mesh shape from the mesh file
    virtual MeshShape* CreateMeshShape(const matrix44& m, int materialType, const nString& meshFilename);
    virtual Ray* CreateRay(const vector3& origin, const vector3& vec);
    /// draws the current level's shapes
    virtual void RenderDebug();

    /// deactivates and releases the current level, activates the new one
    void SetLevel(Level* level);
    Level* GetLevel() const { return this->curLevel.isvalid() ? this->curLevel.get() : nullptr; }

    /// the system time source's time, which the simulation advances to
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }

    /// the current level's ODE objects
    dWorldID GetOdeWorldId() const;
    dSpaceID GetOdeStaticSpaceId() const;
    dSpaceID GetOdeDynamicSpaceId() const;
    dSpaceID GetOdeCommonSpaceId() const;

    /// contacts of the segment from start to start + vec with the current
    /// level, into the contact array; true when there is one
    bool RayCheck(const vector3& start, const vector3& vec, const FilterSet& excludeSet);
    /// the contacts of the last query
    const nArray<ContactPoint>& GetContactPoints() const { return this->contactPoints; }
    /// the contact nearest to the start, strictly within the segment's
    /// length, or null; valid until the next query
    virtual const ContactPoint* GetClosestContactAlongRay(const vector3& start, const vector3& vec,
                                                          const FilterSet& excludeSet);
    /// the same along the mouse's ray of that length (mouse in 0..1)
    virtual const ContactPoint* GetClosestContactUnderMouse(const vector2& mousePos, float length,
                                                            const FilterSet& excludeSet);
    /// appends the physics entities touching the sphere, each once; returns
    /// how many
    virtual int GetEntitiesInSphere(const vector3& pos, float radius, const FilterSet& excludeSet,
                                    nArray<Ptr<Entity>>& result);
    /// the same for a box of that size placed with the transform
    virtual int GetEntitiesInBox(const vector3& scale, const matrix44& m, const FilterSet& excludeSet,
                                 nArray<Ptr<Entity>>& result);

    /// the registered physics entity of that id, or null
    Entity* FindEntityByUniqueId(int uniqueId) const;
    /// physics entities register themselves while they exist
    void RegisterEntity(Entity* entity);
    void UnregisterEntity(Entity* entity);

private:
    /// the temporary shape of an entity query: its touching entities, each once
    int CollectEntities(Shape* shape, const FilterSet& excludeSet, nArray<Ptr<Entity>>& result);

    static int queryStamp;

    bool isOpen;
    Ptr<Level> curLevel;
    double time;
    nArray<ContactPoint> contactPoints;
    Ptr<Ray> ray;
    /// not counted: an entity leaves when it is destroyed
    nKeyArray<Entity*> entityRegistry;
};
}
#endif

//------------------------------------------------------------------------------
//  physics/server.cc
//------------------------------------------------------------------------------
#include "physics/server.h"

#include "gfx2/ngfxserver2.h"
#include "physics/amotor.h"
#include "physics/balljoint.h"
#include "physics/boxshape.h"
#include "physics/capsuleshape.h"
#include "physics/composite.h"
#include "physics/hinge2joint.h"
#include "physics/hingejoint.h"
#include "physics/materialtable.h"
#include "physics/meshshape.h"
#include "physics/ragdoll.h"
#include "physics/rigidbody.h"
#include "physics/sliderjoint.h"
#include "physics/sphereshape.h"
#include "physics/universaljoint.h"

#include <cstdarg>

// Owns ODE's lifetime and the current level. It is the single entry point for creating physics
// objects and for queries against the level. ODE is initialised in the constructor and closed in
// the destructor. Open, SetLevel, Trigger, and then SetLevel(nullptr) or Close, run in between.
// Ray queries reuse one embedded Ray and fill the shared contactPoints array. That array is
// overwritten by the next query, so any returned contact pointer lasts only until then. Volume
// queries attach a temporary shape and use queryStamp to report each entity once.
VL_IMPLEMENT_FACTORY(Physics::Server, Foundation::RefCounted)
VL_IMPLEMENT_SINGLETON(Physics::Server)

namespace Physics
{
// Raised once per volume query; an entity whose stamp already equals the current value has been
// reported.
int Server::queryStamp = 0;

namespace
{
/// ODE stops the program after its errors: through the engine's fatal
/// error, so the reason reaches the log
void OdeError(int errnum, const char* msg, va_list ap)
{
    nString text;
    text.FormatArgs(msg, ap);
    // Fatal: ODE's error and debug handlers end the program here.
    n_fatal_error("ODE error %d: %s\n", errnum, text.Get());
}

void OdeMessage(int errnum, const char* msg, va_list ap)
{
    nString text;
    text.FormatArgs(msg, ap);
    n_log_print("ODE message %d: %s\n", errnum, text.Get());
}
}

//------------------------------------------------------------------------------
/**
    ODE is initialised before any ODE object exists - the embedded ray is
    the first - and closed only when the server goes, so levels come and go
    without restarting the library.
*/
Server::Server() :
    isOpen(false),
    time(0.0),
    contactPoints(256, 256),
    entityRegistry(1024, 1024)
{
    N_SINGLETON_CONSTRUCT(Server);
    // The array doubles when it grows, so large ray hits cost few reallocations.
    this->contactPoints.SetFlags(nArray<ContactPoint>::DoubleGrowth);
    dSetErrorHandler(&OdeError);
    dSetDebugHandler(&OdeError);
    dSetMessageHandler(&OdeMessage);
    // Must precede the ray's creation below, since the ray creates an ODE geom.
    dInitODE2(0);
    dAllocateODEDataForThread(dAllocateMaskAll);
    this->ray = Ray::Create();
}

//------------------------------------------------------------------------------
Server::~Server()
{
    n_assert(!this->isOpen);
    n_assert2(!this->curLevel.isvalid(), "this->curLevel == 0");
    // Released before dCloseODE, because destroying the ray destroys its ODE geom.
    this->ray = nullptr;
    dCloseODE();
    // Handlers are cleared only after ODE is closed, so errors during shutdown still reach the
    // log.
    dSetErrorHandler(nullptr);
    dSetDebugHandler(nullptr);
    dSetMessageHandler(nullptr);
    N_SINGLETON_DESTRUCT(Server);
}

//------------------------------------------------------------------------------
bool Server::Open()
{
    n_assert(!this->isOpen);
    // The material table is ready before any level or shape is used.
    MaterialTable::Setup();
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void Server::Close()
{
    n_assert(this->isOpen);
    // Deactivates and releases the current level.
    this->SetLevel(nullptr);
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void Server::Trigger()
{
    n_assert(this->isOpen);
    if (this->curLevel.isvalid())
    {
        // The server's time is passed on before the level steps, so the level works from the
        // server's clock.
        this->curLevel->SetTime(this->time);
        this->curLevel->Trigger();
    }
}

//------------------------------------------------------------------------------
void Server::RenderDebug()
{
    // Asserts a current level, unlike Trigger, which does nothing without one.
    n_assert(this->curLevel);
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->BeginShapes();
    this->curLevel->RenderDebug();
    gfx->EndShapes();
}

//------------------------------------------------------------------------------
void Server::SetLevel(Level* level)
{
    n_assert(this->isOpen);
    // held first: setting the current level again must not free it on the way
    Ptr<Level> newLevel = level;
    if (this->curLevel.isvalid())
    {
        // The old level is deactivated before the new one activates, so two levels are never
        // active at once.
        this->curLevel->OnDeactivate();
        this->curLevel = nullptr;
    }
    if (newLevel.isvalid())
    {
        this->curLevel = newLevel;
        this->curLevel->OnActivate();
    }
}

//------------------------------------------------------------------------------
dWorldID Server::GetOdeWorldId() const
{
    // Every ODE id getter asserts a current level, because the ids belong to it.
    n_assert(this->curLevel.isvalid());
    return this->curLevel->GetOdeWorldId();
}

dSpaceID Server::GetOdeStaticSpaceId() const
{
    n_assert(this->curLevel.isvalid());
    return this->curLevel->GetOdeStaticSpaceId();
}

dSpaceID Server::GetOdeDynamicSpaceId() const
{
    n_assert(this->curLevel.isvalid());
    return this->curLevel->GetOdeDynamicSpaceId();
}

dSpaceID Server::GetOdeCommonSpaceId() const
{
    n_assert(this->curLevel.isvalid());
    return this->curLevel->GetOdeCommonSpaceId();
}

//------------------------------------------------------------------------------
Composite* Server::CreateComposite()
{
    return Composite::Create();
}

Ragdoll* Server::CreateRagdoll()
{
    return Ragdoll::Create();
}

RigidBody* Server::CreateRigidBody()
{
    return RigidBody::Create();
}

HingeJoint* Server::CreateHingeJoint()
{
    return HingeJoint::Create();
}

Hinge2Joint* Server::CreateHinge2Joint()
{
    return Hinge2Joint::Create();
}

UniversalJoint* Server::CreateUniversalJoint()
{
    return UniversalJoint::Create();
}

SliderJoint* Server::CreateSliderJoint()
{
    return SliderJoint::Create();
}

BallJoint* Server::CreateBallJoint()
{
    return BallJoint::Create();
}

AMotor* Server::CreateAMotor()
{
    return AMotor::Create();
}

BoxShape* Server::CreateBoxShape(const matrix44& m, int materialType, const vector3& size)
{
    BoxShape* shape = BoxShape::Create();
    shape->SetTransform(m);
    // A freshly created shape has no geom; the caller attaches it or hands it to a body.
    n_assert(!shape->IsAttached());
    shape->SetMaterialType(materialType);
    shape->SetSize(size);
    return shape;
}

SphereShape* Server::CreateSphereShape(const matrix44& m, int materialType, float radius)
{
    SphereShape* shape = SphereShape::Create();
    shape->SetTransform(m);
    n_assert(!shape->IsAttached());
    shape->SetMaterialType(materialType);
    shape->SetRadius(radius);
    return shape;
}

CapsuleShape* Server::CreateCapsuleShape(const matrix44& m, int materialType, float radius, float length)
{
    CapsuleShape* shape = CapsuleShape::Create();
    shape->SetTransform(m);
    n_assert(!shape->IsAttached());
    shape->SetMaterialType(materialType);
    shape->SetRadius(radius);
    shape->SetLength(length);
    return shape;
}

MeshShape* Server::CreateMeshShape(const matrix44& m, int materialType, const nString& meshFilename)
{
    MeshShape* shape = MeshShape::Create();
    shape->SetTransform(m);
    n_assert(!shape->IsAttached());
    shape->SetMaterialType(materialType);
    shape->SetFilename(meshFilename);
    return shape;
}

Ray* Server::CreateRay(const vector3& origin, const vector3& vec)
{
    Ray* newRay = Ray::Create();
    newRay->SetOrigin(origin);
    newRay->SetVector(vec);
    return newRay;
}

//------------------------------------------------------------------------------
bool Server::RayCheck(const vector3& start, const vector3& vec, const FilterSet& excludeSet)
{
    // Earlier results are discarded, so any contact pointer from a previous query is invalid.
    this->contactPoints.Clear();
    this->ray->SetOrigin(start);
    this->ray->SetVector(vec);
    this->ray->SetExcludeFilterSet(excludeSet);
    // An identity transform means start and vec are taken in world coordinates.
    this->ray->DoRayCheck(matrix44::Identity(), this->contactPoints);
    return this->contactPoints.Size() > 0;
}

//------------------------------------------------------------------------------
const ContactPoint* Server::GetClosestContactAlongRay(const vector3& start, const vector3& vec,
                                                      const FilterSet& excludeSet)
{
    this->RayCheck(start, vec, excludeSet);
    const ContactPoint* closest = nullptr;
    // Only contacts strictly nearer than the segment's length count. Example: length 10 with hits
    // at 3 and 7 returns the one at 3. With no hits the result is null.
    float closestDist = vec.Len();
    for (int i = 0; i < this->contactPoints.Size(); i++)
    {
        const float dist = vector3::Distance(this->contactPoints[i].position, start);
        if (dist < closestDist)
        {
            // Points into contactPoints and is valid only until the next query.
            closest = &this->contactPoints[i];
            closestDist = dist;
        }
    }
    return closest;
}

//------------------------------------------------------------------------------
const ContactPoint* Server::GetClosestContactUnderMouse(const vector2& mousePos, float length,
                                                        const FilterSet& excludeSet)
{
    const line3 worldRay = nGfxServer2::Instance()->ComputeWorldMouseRay(mousePos, length);
    return this->GetClosestContactAlongRay(worldRay.Start(), worldRay.direction, excludeSet);
}

//------------------------------------------------------------------------------
int Server::GetEntitiesInSphere(const vector3& pos, float radius, const FilterSet& excludeSet,
                                nArray<Ptr<Entity>>& result)
{
    // A radius of 0 passes the assert and still builds a sphere.
    n_assert(radius >= 0.0f);
    n_assert(this->GetLevel());
    matrix44 m;
    m.SetTranslation(pos);
    // The Ptr holds the temporary shape for the duration of the query.
    Ptr<SphereShape> shape = this->CreateSphereShape(m, MaterialTable::StringToMaterialType("Wood"), radius);
    return this->CollectEntities(shape, excludeSet, result);
}

//------------------------------------------------------------------------------
/**
    A box without volume touches nothing.
*/
int Server::GetEntitiesInBox(const vector3& scale, const matrix44& m, const FilterSet& excludeSet,
                             nArray<Ptr<Entity>>& result)
{
    n_assert(scale.x >= 0 && scale.y >= 0 && scale.z >= 0);
    n_assert(this->GetLevel());
    if ((scale.x <= 0.0f) || (scale.y <= 0.0f) || (scale.z <= 0.0f))
    {
        // Cleared so the contact array does not keep the previous query's hits.
        this->contactPoints.Clear();
        return 0;
    }
    // the box's size comes in through its own dimensions, not the matrix
    matrix44 unscaled = m;
    for (int col = 0; col < 4; col++)
    {
        // Removes the scale from the rotation rows. Example: with scale (2,1,1), row 0 (2,0,0,0)
        // becomes (1,0,0,0). Row 3, the translation, is left unchanged.
        unscaled.m[0][col] /= scale.x;
        unscaled.m[1][col] /= scale.y;
        unscaled.m[2][col] /= scale.z;
    }
    Ptr<BoxShape> shape = this->CreateBoxShape(unscaled, MaterialTable::StringToMaterialType("Wood"), scale);
    return this->CollectEntities(shape, excludeSet, result);
}

//------------------------------------------------------------------------------
int Server::CollectEntities(Shape* shape, const FilterSet& excludeSet, nArray<Ptr<Entity>>& result)
{
    const int oldSize = result.Size();
    // Callers assert a level; this line dereferences it without checking.
    shape->Attach(this->curLevel->GetOdeDynamicSpaceId());
    shape->Collide(excludeSet, this->contactPoints);
    // Detached at once, so the query shape never collides with anything during simulation.
    shape->Detach();

    const int stamp = ++queryStamp;
    for (int i = 0; i < this->contactPoints.Size(); i++)
    {
        Entity* entity = this->contactPoints[i].GetEntity();
        // Contacts without an entity are skipped. Three contacts, two of them on entity A, append
        // A once.
        if (entity && (entity->GetStamp() != stamp))
        {
            entity->SetStamp(stamp);
            result.Append(entity);
        }
    }
    // Counts only this query's entities; result is appended to, not cleared.
    return result.Size() - oldSize;
}

//------------------------------------------------------------------------------
Entity* Server::FindEntityByUniqueId(int uniqueId) const
{
    // 0 never names an entity, and an empty registry needs no search.
    if ((0 == uniqueId) || (0 == this->entityRegistry.Size()))
    {
        return nullptr;
    }
    const int index = this->entityRegistry.FindIndex(uniqueId);
    return (-1 == index) ? nullptr : this->entityRegistry.GetElementAt(index);
}

//------------------------------------------------------------------------------
void Server::RegisterEntity(Entity* entity)
{
    n_assert(entity);
    // Keyed by the entity's unique id.
    this->entityRegistry.Add(entity->GetUniqueId(), entity);
}

//------------------------------------------------------------------------------
void Server::UnregisterEntity(Entity* entity)
{
    n_assert(entity);
    if (this->entityRegistry.Size() > 0)
    {
        const int index = this->entityRegistry.FindIndex(entity->GetUniqueId());
        // Unregistering an entity that was never registered is a no-op.
        if (-1 != index)
        {
            this->entityRegistry.RemoveByIndex(index);
        }
    }
}
}

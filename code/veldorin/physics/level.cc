//------------------------------------------------------------------------------
//  physics/level.cc
//------------------------------------------------------------------------------
#include "physics/level.h"

#include "msg/playsound.h"
#include "physics/entity.h"
#include "physics/materialtable.h"
#include "physics/rigidbody.h"
#include "physics/server.h"
#include "physics/shape.h"

#include <cmath>

// Runs one physics level: OnActivate creates the ODE world, three simple spaces and the contact
// joint group, and OnDeactivate removes every entity and static shape before destroying them
// again, so the ODE objects exist only between the two calls. Trigger steps the world in fixed
// steps towards the time set from outside, calling each entity's frame and step hooks around every
// step. In each step the dynamic space is collided against the static space and against itself;
// OdeNearCallback descends into nested spaces and hands geom pairs to HandleCollision, which
// builds one-step contact joints from the material table and lets PlayCollisionSound broadcast
// impacts. Per-step counters feed the watched statistics at the end of each frame.
VL_IMPLEMENT_FACTORY(Physics::Level, Foundation::RefCounted)

namespace Physics
{
// One buffer for every level: HandleCollision fills it and turns it into joints within one call,
// so collisions of two levels must not run at the same time.
dContact Level::contacts[Level::MaxContacts];
// Seconds of server time, compared in PlayCollisionSound against the pair's last sound.
const double Level::CollisionSoundInterval = 0.25;

namespace
{
/// further ahead than this, the level jumps instead of catching up
const double MaxCatchUp = 0.5;
/// a step is due while the time is more than this ahead: keeps rounding in
/// the summed step sizes from running one step too many
const double StepTolerance = 1e-9;
/// impacts slower than this along the normal are silent
const float SoundSpeedThreshold = 0.3f;
// Volume gained per unit of closing speed above the threshold: at 2.3 the volume is (2.3 - 0.3) *
// 0.25 = 0.5, and from 4.3 on it saturates at 1.
const float SoundVolumePerSpeed = 0.25f;

/// key of a shape pair in the sound-time map: both orders give one key
struct ShapePair
{
    // The smaller of the two pointers, so A against B and B against A find one entry.
    const Shape* lower;
    const Shape* upper;
};
}

//------------------------------------------------------------------------------
Level::Level() :
    time(0.0),
    stepSize(0.01),
    simTime(0.0),
    entityArray(0, 16),
    shapeArray(0, 16),
    odeWorldId(nullptr),
    odeCommonSpaceId(nullptr),
    odeStaticSpaceId(nullptr),
    odeDynamicSpaceId(nullptr),
    contactJointGroup(nullptr),
    collisionSoundTimes(0.0),
    numSteps(0),
    numSpaceCollides(0),
    numNearCallbacks(0),
    numCollides(0),
    numCollided(0)
{
    this->collisionSoundTimes.Rehash(32);
    this->profFrameBefore.Initialize("profVeldoPhysFrameBefore");
    this->profFrameAfter.Initialize("profVeldoPhysFrameAfter");
    this->profStepBefore.Initialize("profVeldoPhysStepBefore");
    this->profStepAfter.Initialize("profVeldoPhysStepAfter");
    this->profCollide.Initialize("profVeldoPhysCollide");
    this->profStep.Initialize("profVeldoPhysStep");
    this->profJointGroupEmpty.Initialize("profVeldoPhysJointGroupEmpty");
    this->statsSpaceCollideCalled.Initialize("statsVeldoPhysicsSpaceCollideCalled", nArg::Int);
    this->statsNearCallbackCalled.Initialize("statsVeldoPhysicsNearCallbackCalled", nArg::Int);
    this->statsCollideCalled.Initialize("statsVeldoPhysicsCollideCalled", nArg::Int);
    this->statsCollided.Initialize("statsVeldoPhysicsCollided", nArg::Int);
    this->statsSpaces.Initialize("statsVeldoPhysicsSpaces", nArg::Int);
    this->statsShapes.Initialize("statsVeldoPhysicsShapes", nArg::Int);
}

//------------------------------------------------------------------------------
Level::~Level()
{
    // A level must be deactivated before its last reference goes; these catch one destroyed while
    // ODE objects, shapes or entities remain.
    n_assert(0 == this->odeWorldId);
    n_assert(0 == this->odeDynamicSpaceId);
    n_assert(0 == this->odeStaticSpaceId);
    n_assert(0 == this->odeCommonSpaceId);
    n_assert(this->shapeArray.Size() == 0);
    n_assert(this->entityArray.Size() == 0);
}

//------------------------------------------------------------------------------
void Level::OnActivate()
{
    n_assert2(!this->IsActive(), "a level is activated once");
    this->odeWorldId = dWorldCreate();
    // Each dWorldQuickStep in Trigger runs 20 solver iterations; more would give stiffer joints
    // and contacts at the cost of time.
    dWorldSetQuickStepNumIterations(this->odeWorldId, 20);

    // simple spaces test all pairs: cheap while few bodies are awake
    this->odeCommonSpaceId = dSimpleSpaceCreate(nullptr);
    // The dynamic and static spaces are children of the common space, which itself has no parent.
    this->odeDynamicSpaceId = dSimpleSpaceCreate(this->odeCommonSpaceId);
    this->odeStaticSpaceId = dSimpleSpaceCreate(this->odeCommonSpaceId);

    dWorldSetGravity(this->odeWorldId, this->gravity.x, this->gravity.y, this->gravity.z);
    // Bodies may sink 0.001 into each other before contacts push back, which keeps resting
    // contacts from flickering on and off.
    dWorldSetContactSurfaceLayer(this->odeWorldId, 0.001);
    // Caps the velocity a contact may add to push penetrating bodies apart.
    dWorldSetContactMaxCorrectingVel(this->odeWorldId, 100.0);
    dWorldSetERP(this->odeWorldId, 0.2);
    dWorldSetCFM(this->odeWorldId, 0.001);

    // Bodies whose linear and angular speeds stay below 0.05 and 0.1 for 5 steps are disabled by
    // ODE and no longer integrated until something wakes them.
    dWorldSetAutoDisableFlag(this->odeWorldId, 1);
    dWorldSetAutoDisableSteps(this->odeWorldId, 5);
    dWorldSetAutoDisableLinearThreshold(this->odeWorldId, 0.05);
    dWorldSetAutoDisableAngularThreshold(this->odeWorldId, 0.1);

    // ODE ignores the size argument; the group holds the contact joints of one step and Trigger
    // empties it after each.
    this->contactJointGroup = dJointGroupCreate(0);
}

//------------------------------------------------------------------------------
/**
    Entities still attached are removed and deactivated first, so their
    bodies and shapes leave the world before it is destroyed under them.
*/
void Level::OnDeactivate()
{
    n_assert(0 != this->odeWorldId);
    n_assert(0 != this->odeDynamicSpaceId);
    n_assert(0 != this->odeStaticSpaceId);
    n_assert(0 != this->odeCommonSpaceId);

    // RemoveEntity erases from the array, so taking the back each time empties it without index
    // shifts; the local Ptr keeps the entity alive through its hooks.
    while (this->entityArray.Size() > 0)
    {
        Ptr<Entity> entity = this->entityArray.Back();
        this->RemoveEntity(entity);
    }
    // Shapes that never attached are skipped here but still released by the Clear.
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        if (this->shapeArray[i]->IsAttached())
        {
            this->shapeArray[i]->Detach();
        }
    }
    this->shapeArray.Clear();

    // The joint group goes first, then the dynamic and static spaces before the common space that
    // holds them: with ODE's default cleanup mode, destroying the common space first would also
    // destroy its children and leave their ids dangling.
    dJointGroupDestroy(this->contactJointGroup);
    dSpaceDestroy(this->odeDynamicSpaceId);
    dSpaceDestroy(this->odeStaticSpaceId);
    dSpaceDestroy(this->odeCommonSpaceId);
    dWorldDestroy(this->odeWorldId);
    this->contactJointGroup = nullptr;
    this->odeDynamicSpaceId = nullptr;
    this->odeStaticSpaceId = nullptr;
    this->odeCommonSpaceId = nullptr;
    this->odeWorldId = nullptr;
}

//------------------------------------------------------------------------------
void Level::AttachEntity(Entity* entity)
{
    n_assert(entity);
    // An entity belongs to one level at a time; OnActivate runs before OnAttachedToLevel, and the
    // entity joins the array only after both hooks.
    n_assert(entity->GetLevel() == 0);
    n_assert(-1 == this->entityArray.FindIndex(entity));
    n_assert2(this->IsActive(), "entities join the current level, which is active");
    entity->OnActivate();
    entity->OnAttachedToLevel(this);
    this->entityArray.Append(entity);
}

//------------------------------------------------------------------------------
void Level::RemoveEntity(Entity* entity)
{
    n_assert(entity);
    n_assert(entity->GetLevel() == this);
    n_assert(entity->GetRefCount() > 0);
    const int index = this->entityArray.FindIndex(entity);
    n_assert2(-1 != index, "0 != iter");
    // held here too: the array's reference goes before the hooks run
    Ptr<Entity> keep = entity;
    this->entityArray.Erase(index);
    // The hooks run in the reverse of AttachEntity's order, after the entity has left the array.
    entity->OnRemovedFromLevel();
    entity->OnDeactivate();
}

//------------------------------------------------------------------------------
void Level::AttachShape(Shape* shape)
{
    n_assert(shape);
    // Appended before attaching, so a failed attach still leaves the shape listed for RemoveShape
    // and OnDeactivate.
    this->shapeArray.Append(shape);
    if (!shape->Attach(this->odeStaticSpaceId))
    {
        n_log_print("Level::AttachShape(): Failed opening a shape!\n");
    }
}

//------------------------------------------------------------------------------
void Level::RemoveShape(Shape* shape)
{
    n_assert(shape);
    const int index = this->shapeArray.FindIndex(shape);
    n_assert2(-1 != index, "iter");
    // a shape that refused to attach stays listed until removed
    if (shape->IsAttached())
    {
        shape->Detach();
    }
    this->shapeArray.Erase(index);
}

//------------------------------------------------------------------------------
void Level::RenderDebug()
{
    // Static shapes are placed in world coordinates, so they are drawn with the identity
    // transform.
    const matrix44 identity;
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->RenderDebug(identity);
    }
    for (int i = 0; i < this->entityArray.Size(); i++)
    {
        this->entityArray[i]->RenderDebug();
    }
}

//------------------------------------------------------------------------------
/**
    The entity count is taken before the first hook: entities attached
    during the frame take part from the next frame on, and the loops also
    stop at the array's end should a hook remove one.
*/
void Level::Trigger()
{
    n_assert2(Server::HasInstance(), "0 != Singleton");
    const double ahead = this->time - this->simTime;
    // After a hitch of, say, 0.8 s the level jumps: simTime becomes time, no step runs this frame
    // and that span is never simulated.
    if ((ahead < 0.0) || (ahead > MaxCatchUp))
    {
        this->simTime = this->time;
    }

    this->profFrameBefore.Start();
    const int numEntities = this->entityArray.Size();
    for (int i = 0; (i < numEntities) && (i < this->entityArray.Size()); i++)
    {
        this->entityArray[i]->OnFrameBefore();
    }
    this->profFrameBefore.Stop();

    // The accumulating profilers and counters cover only this frame's steps.
    this->profStepBefore.ResetAccum();
    this->profStepAfter.ResetAccum();
    this->profCollide.ResetAccum();
    this->profStep.ResetAccum();
    this->profJointGroupEmpty.ResetAccum();
    this->numSteps = 0;
    this->numSpaceCollides = 0;
    this->numNearCallbacks = 0;
    this->numCollides = 0;
    this->numCollided = 0;

    // With time 1.0 and simTime 0.975, steps start at 0.975, 0.985 and 0.995, leaving simTime at
    // 1.005; a frame ahead by less than one step still runs one.
    while (this->time - this->simTime > StepTolerance)
    {
        this->profStepBefore.Start();
        for (int i = 0; (i < numEntities) && (i < this->entityArray.Size()); i++)
        {
            this->entityArray[i]->OnStepBefore();
        }
        this->profStepBefore.StopAccum();

        // the static space is never collided with itself
        this->profCollide.Start();
        this->numSpaceCollides++;
        // Dynamic against static covers moving shapes against environment and resting shapes; the
        // next call tests the dynamic shapes among themselves.
        dSpaceCollide2(reinterpret_cast<dGeomID>(this->odeDynamicSpaceId),
                       reinterpret_cast<dGeomID>(this->odeStaticSpaceId), this, &OdeNearCallback);
        dSpaceCollide(this->odeDynamicSpaceId, this, &OdeNearCallback);
        this->profCollide.StopAccum();

        this->profStep.Start();
        dWorldQuickStep(this->odeWorldId, this->stepSize);
        this->profStep.StopAccum();

        this->profJointGroupEmpty.Start();
        // Contact joints live for exactly one step: they go right after the step that used them,
        // before the next collision pass makes new ones.
        dJointGroupEmpty(this->contactJointGroup);
        this->profJointGroupEmpty.StopAccum();

        this->profStepAfter.Start();
        for (int i = 0; (i < numEntities) && (i < this->entityArray.Size()); i++)
        {
            this->entityArray[i]->OnStepAfter();
        }
        this->profStepAfter.StopAccum();

        this->numSteps++;
        // simTime grows by whole steps, so it can pass time by up to one step.
        this->simTime += this->stepSize;
    }
    this->UpdateStatistics();

    this->profFrameAfter.Start();
    for (int i = 0; (i < numEntities) && (i < this->entityArray.Size()); i++)
    {
        this->entityArray[i]->OnFrameAfter();
    }
    this->profFrameAfter.Stop();
}

//------------------------------------------------------------------------------
void Level::UpdateStatistics()
{
    // Integer averages per step: 7 near callbacks over 3 steps report 2; a frame without steps
    // leaves the last values standing.
    if (this->numSteps > 0)
    {
        this->statsSpaceCollideCalled = this->numSpaceCollides / this->numSteps;
        this->statsNearCallbackCalled = this->numNearCallbacks / this->numSteps;
        this->statsCollideCalled = this->numCollides / this->numSteps;
        this->statsCollided = this->numCollided / this->numSteps;
    }
    this->statsSpaces = this->IsActive() ? 3 : 0;
    // The common space holds only the two child spaces, so the shapes are counted in those.
    this->statsShapes = this->IsActive() ? dSpaceGetNumGeoms(this->odeDynamicSpaceId) +
                                               dSpaceGetNumGeoms(this->odeStaticSpaceId)
                                         : 0;
}

//------------------------------------------------------------------------------
/**
    The triangle-mesh collider can answer a sphere whose centre lies exactly
    on a mesh edge with a depth that is not a number; one such contact joint
    would poison the bodies' state, and ODE stops the program in the next
    step. Such contacts are dropped, the others close ranks.
*/
int Level::DropBrokenContacts(int n)
{
    int kept = 0;
    for (int i = 0; i < n; i++)
    {
        const dContactGeom& g = contacts[i].geom;
        // isfinite rejects both NaN and infinity in the depth, position and normal alike.
        const bool finite = std::isfinite(g.depth) && std::isfinite(g.pos[0]) && std::isfinite(g.pos[1]) &&
                            std::isfinite(g.pos[2]) && std::isfinite(g.normal[0]) && std::isfinite(g.normal[1]) &&
                            std::isfinite(g.normal[2]);
        if (finite)
        {
            // Only the geom part moves: the surface settings are the same in every record, written
            // just before dCollide.
            if (kept != i)
            {
                contacts[kept].geom = g;
            }
            kept++;
        }
    }
    return kept;
}

//------------------------------------------------------------------------------
void Level::OdeNearCallback(void* data, dGeomID o1, dGeomID o2)
{
    Level* level = static_cast<Level*>(data);
    level->numNearCallbacks++;
    // A pair with a space in it is split again with dSpaceCollide2, which calls back here for each
    // pair whose bounds overlap, so nesting of any depth ends in geom pairs.
    if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
    {
        // descends from the dynamic and static spaces into their geoms
        level->numSpaceCollides++;
        dSpaceCollide2(o1, o2, data, &OdeNearCallback);
        return;
    }
    level->HandleCollision(o1, o2);
}

//------------------------------------------------------------------------------
void Level::HandleCollision(dGeomID o1, dGeomID o2)
{
    // A geom without a body, such as a level shape, gives null here.
    dBodyID body1 = dGeomGetBody(o1);
    dBodyID body2 = dGeomGetBody(o2);
    // two body-less geoms can't move, so their contact would change nothing
    if ((nullptr == body1) && (nullptr == body2))
    {
        return;
    }
    n_assert(body1 != body2);
    // Bodies already linked by a non-contact joint collide only when both allow it, so a jointed
    // pair doesn't push against its own joint by default.
    if (body1 && body2 && dAreConnectedExcluding(body1, body2, dJointTypeContact))
    {
        RigidBody* physicsBody0 = static_cast<RigidBody*>(dBodyGetData(body1));
        RigidBody* physicsBody1 = static_cast<RigidBody*>(dBodyGetData(body2));
        n_assert(physicsBody0 && physicsBody0->IsInstanceOf(&RigidBody::RTTI));
        n_assert(physicsBody1 && physicsBody1->IsInstanceOf(&RigidBody::RTTI));
        if (!(physicsBody0->GetJointCollide() && physicsBody1->GetJointCollide()))
        {
            return;
        }
    }

    Shape* shape1 = static_cast<Shape*>(dGeomGetData(o1));
    Shape* shape2 = static_cast<Shape*>(dGeomGetData(o2));
    // Every geom must carry its Shape as user data.
    n_assert(shape1 && shape2);
    // Mesh against mesh is ruled out: at least one side of a pair must be a primitive.
    n_assert(!((shape1->GetType() == Shape::Mesh) && (shape2->GetType() == Shape::Mesh)));
    // numCollides counts the pairs handed to dCollide, numCollided those that actually touched.
    this->numCollides++;

    const int t0 = shape1->GetMaterialType();
    const int t1 = shape2->GetMaterialType();
    const float friction = MaterialTable::GetFriction(t0, t1);
    const float bounce = MaterialTable::GetBounce(t0, t1);
    // Surface settings go into all 16 records first, since dCollide fills only each record's geom
    // part; bounce applies to impacts faster than 1 along the normal, and the soft CFM lets
    // contacts give slightly.
    for (dContact& contact : contacts)
    {
        contact.surface.mode = dContactBounce | dContactSoftCFM;
        contact.surface.mu = friction;
        contact.surface.mu2 = 0.0;
        contact.surface.bounce = bounce;
        contact.surface.bounce_vel = 1.0;
        contact.surface.soft_erp = 0.2;
        contact.surface.soft_cfm = 0.0001;
    }
    // dCollide writes at most MaxContacts geoms with a stride of sizeof(dContact), straight into
    // the records' geom fields; broken ones are then dropped.
    const int n = DropBrokenContacts(dCollide(o1, o2, MaxContacts, &contacts[0].geom, sizeof(dContact)));
    // These counts include contacts the shapes go on to refuse.
    shape1->SetNumCollisions(shape1->GetNumCollisions() + n);
    shape2->SetNumCollisions(shape2->GetNumCollisions() + n);
    if (n <= 0)
    {
        return;
    }
    this->numCollided++;
    // both are asked, even when the first refuses
    const bool accepted1 = shape1->OnCollide(shape2);
    const bool accepted2 = shape2->OnCollide(shape1);
    // Either shape refusing means no joints and no sound, though the contacts were counted.
    if (!(accepted1 && accepted2))
    {
        return;
    }
    for (int i = 0; i < n; i++)
    {
        dJointID joint = dJointCreateContact(this->odeWorldId, this->contactJointGroup, &contacts[i]);
        // A null body here ties the contact to the static world.
        dJointAttach(joint, body1, body2);
    }
    // The first contact stands for the whole pair in the sound.
    this->PlayCollisionSound(shape1, shape2, contacts[0]);
}

//------------------------------------------------------------------------------
/**
    A pair sounds at most once per interval of server time. Silent pairs
    and resting pairs are ruled out before the pair's time is looked up, so
    they never enter the time map.
*/
void Level::PlayCollisionSound(Shape* shape1, Shape* shape2, const dContact& contact)
{
    const char* sound = MaterialTable::GetCollisionSound(shape1->GetMaterialType(), shape2->GetMaterialType());
    // An empty sound name marks a material pair that makes no sound.
    if (0 == sound[0])
    {
        return;
    }
    RigidBody* body1 = shape1->GetRigidBody();
    RigidBody* body2 = shape2->GetRigidBody();
    // A pair sounds only when at least one side is an enabled body; contacts among resting or
    // static shapes stay silent.
    if (!((body1 && body1->IsEnabled()) || (body2 && body2->IsEnabled())))
    {
        return;
    }
    const double now = Server::Instance()->GetTime();
    const ShapePair key = {n_min(shape1, shape2), n_max(shape1, shape2)};
    // Add answers a reference to the pair's stored time, entering the pair when it is new; it is
    // written only when a sound goes out.
    double& lastTime = this->collisionSoundTimes.Add(&key, sizeof(key));
    // Exactly one interval since the last sound is still too soon; it must be exceeded.
    if (!(now - lastTime > CollisionSoundInterval))
    {
        return;
    }

    // ODE's contact normal points into the first geom's body, so body1 closing on body2 gives a
    // negative dot product, hence the minus below.
    const vector3 normal(float(contact.geom.normal[0]), float(contact.geom.normal[1]), float(contact.geom.normal[2]));
    vector3 velocity;
    if (body1)
    {
        velocity = body1->GetLinearVelocity();
    }
    if (body2)
    {
        velocity -= body2->GetLinearVelocity();
    }
    // Closing speeds at or below 0.3 give zero or less and stay silent; Saturate clamps the rest
    // to at most 1.
    const float volume = Saturate((-vector3::Dot(velocity, normal) - SoundSpeedThreshold) * SoundVolumePerSpeed);
    if (volume > 0.0f)
    {
        Ptr<Message::PlaySound> msg = Message::PlaySound::Create();
        msg->name = sound;
        msg->position.Set(float(contact.geom.pos[0]), float(contact.geom.pos[1]), float(contact.geom.pos[2]));
        msg->volume = volume;
        msg->BroadcastAsync();
        // Only an audible sound starts the interval, so a soft touch doesn't mute a hard impact
        // right after it.
        lastTime = now;
    }
}
}

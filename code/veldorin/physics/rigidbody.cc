//------------------------------------------------------------------------------
//  physics/rigidbody.cc
//------------------------------------------------------------------------------
#include "physics/rigidbody.h"

#include "physics/level.h"
#include "physics/server.h"

#include <cmath>

// Wraps one ODE body with the collision shapes that give it mass. The order of calls is
// BeginShapes, AddShape for each shape, then EndShapes, and all of it before Attach, which builds
// the ODE body from the summed shape masses. The owner then calls three hooks. OnStepBefore moves
// the shapes between the dynamic and static space by ODE's enabled flag, then damps. OnStepAfter
// copies ODE's pose back into the transform. OnFrameBefore clears the shapes' contact counts.
VL_IMPLEMENT_FACTORY(Physics::RigidBody, Foundation::RefCounted)

namespace Physics
{
// Pre-incremented in the constructor, so the first body gets id 1 and 0 never names a body.
int RigidBody::uniqueIdCounter = 0;
const float RigidBody::MaxAngularVelocity = 30.0f;
const float RigidBody::MaxLinearVelocity = 50.0f;

namespace
{
/// scales the ODE vector by the factor and caps its length
void DampAndCap(const dReal* in, dReal factor, dReal cap, dReal* out)
{
    for (int i = 0; i < 3; i++)
    {
        out[i] = in[i] * factor;
    }
    const dReal len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    if (len > cap)
    {
        for (int i = 0; i < 3; i++)
        {
            out[i] *= cap / len;
        }
    }
}

dReal Clamp01(dReal v)
{
    // Keeps a damping above 1 from reversing the velocity, and a negative one from amplifying it.
    return (v < 0.0) ? 0.0 : ((v > 1.0) ? 1.0 : v);
}
}

//------------------------------------------------------------------------------
RigidBody::RigidBody() :
    uniqueId(++uniqueIdCounter),
    linkNames(NumLinkTypes),
    linkIndex(-1),
    composite(nullptr),
    entity(nullptr),
    odeBodyId(nullptr),
    curShapeIndex(0),
    jointCollide(false),
    angularDamping(0.01f),
    linearDamping(0.005f)
{
    dMassSetZero(&this->mass);
}

//------------------------------------------------------------------------------
RigidBody::~RigidBody()
{
    if (this->IsAttached())
    {
        this->Detach();
    }
    // a shape can outlive its body: another entity's touched shapes hold it
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        if (this->shapeArray[i].isvalid())
        {
            this->shapeArray[i]->SetRigidBody(nullptr);
        }
    }
}

//------------------------------------------------------------------------------
void RigidBody::BeginShapes(int num)
{
    // Shapes can be declared only once per body.
    n_assert(this->shapeArray.Size() == 0);
    if (num != this->shapeArray.Size())
    {
        this->shapeArray.SetSize(num);
    }
    // AddShape fills slots from 0; EndShapes checks that all num were filled.
    this->curShapeIndex = 0;
}

//------------------------------------------------------------------------------
void RigidBody::AddShape(Shape* shape)
{
    n_assert(shape);
    // the shape is what must be free: one of another body or of the level
    // would have its geom moved under the other's feet
    if (shape->IsAttached() || (shape->GetRigidBody() && (shape->GetRigidBody() != this)))
    {
        n_assert_failed_msg("!this->IsAttached()", "a shape belongs to one body or to the level", __FILE__, __LINE__);
    }
    n_assert2(!this->IsAttached(), "shapes are added before the body attaches");
    // The back pointer is set before the body is attached, so the shape knows its body when its
    // geom is created.
    shape->SetRigidBody(this);
    shape->SetEntity(this->entity);
    // No bound check here: more than num calls writes past the declared slots.
    this->shapeArray[this->curShapeIndex] = shape;
    this->curShapeIndex++;
}

//------------------------------------------------------------------------------
void RigidBody::EndShapes()
{
    n_assert(this->shapeArray.Size() == this->curShapeIndex);
}

//------------------------------------------------------------------------------
/**
    The body's mass is the sum of its shapes' masses. ODE wants the centre
    of mass at the body's origin, so the sum is moved there; a body whose
    shapes give no mass (all refused, or mesh shapes) keeps ODE's default
    mass rather than handing ODE a mass it refuses.
*/
void RigidBody::Attach(dWorldID worldId, dSpaceID spaceId, const matrix44& m)
{
    n_assert(!this->IsAttached());
    this->odeBodyId = dBodyCreate(worldId);
    // Lets code that holds only the ODE body id find this RigidBody again.
    dBodySetData(this->odeBodyId, this);
    // Rebuilt on every Attach, so a detach and reattach does not sum the masses twice.
    dMassSetZero(&this->mass);
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        Shape* shape = this->shapeArray[i];
        if (!shape->Attach(spaceId))
        {
            // A shape that fails to attach is skipped and adds no mass.
            n_log_print("RigidBody::Attach(): Failed to open shape!\n");
        }
        else if (shape->GetMass().mass > 0.0)
        {
            dMassAdd(&this->mass, &shape->GetMass());
        }
    }
    if (this->mass.mass > 0.0)
    {
        // Example: a single shape whose mass centre is at (0,1,0) is shifted by (0,-1,0), so the
        // centre lands on the body's origin.
        dMassTranslate(&this->mass, -this->mass.c[0], -this->mass.c[1], -this->mass.c[2]);
    }
    if ((this->mass.mass > 0.0) && dMassCheck(&this->mass))
    {
        dBodySetMass(this->odeBodyId, &this->mass);
    }
    else
    {
        n_log_print("RigidBody::Attach(): body '%s' has no mass, using a default mass!\n", this->name.Get());
        // Keeps the reported mass equal to what ODE actually uses.
        dBodyGetMass(this->odeBodyId, &this->mass);
    }
    // Runs after the body exists, so SetTransform also places the ODE body.
    this->SetTransform(m);
}

//------------------------------------------------------------------------------
void RigidBody::Detach()
{
    n_assert(this->IsAttached());
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        if (this->shapeArray[i]->IsAttached())
        {
            // Shapes are detached before the body is destroyed; after this IsAttached is false.
            this->shapeArray[i]->Detach();
        }
    }
    dBodyDestroy(this->odeBodyId);
    this->odeBodyId = nullptr;
}

//------------------------------------------------------------------------------
void RigidBody::SetTransform(const matrix44& m)
{
    // Stored even while detached; Attach later places the body here.
    this->transform = m;
    if (this->IsAttached())
    {
        const vector3 pos = m.Translation();
        dBodySetPosition(this->odeBodyId, pos.x, pos.y, pos.z);
        dMatrix3 rotation;
        // Rotation is transposed into ODE's column-vector layout.
        Shape::MatrixToOdeRotation(m, rotation);
        dBodySetRotation(this->odeBodyId, rotation);
    }
}

//------------------------------------------------------------------------------
void RigidBody::SetInitialTransform(const matrix44& m)
{
    this->initialTransform = m;
    // The inverse is cached here so readers do not invert on every frame.
    this->inverseInitialTransform = m;
    this->inverseInitialTransform.Invert();
}

//------------------------------------------------------------------------------
void RigidBody::SetEntity(Entity* e)
{
    // Propagated so the contacts of every shape report this entity.
    n_assert(e);
    this->entity = e;
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->SetEntity(e);
    }
}

//------------------------------------------------------------------------------
bool RigidBody::IsEnabled() const
{
    return this->IsAttached() && dBodyIsEnabled(this->odeBodyId);
}

//------------------------------------------------------------------------------
void RigidBody::SetEnabled(bool b)
{
    n_assert(this->IsAttached());
    if (b)
    {
        dBodyEnable(this->odeBodyId);
    }
    else
    {
        dBodyDisable(this->odeBodyId);
    }
}

//------------------------------------------------------------------------------
vector3 RigidBody::GetLinearVelocity() const
{
    n_assert(this->IsAttached());
    const dReal* v = dBodyGetLinearVel(this->odeBodyId);
    return vector3(float(v[0]), float(v[1]), float(v[2]));
}

//------------------------------------------------------------------------------
void RigidBody::SetLinearVelocity(const vector3& v)
{
    n_assert(this->IsAttached());
    dBodySetLinearVel(this->odeBodyId, v.x, v.y, v.z);
}

//------------------------------------------------------------------------------
vector3 RigidBody::GetAngularVelocity() const
{
    n_assert(this->IsAttached());
    const dReal* v = dBodyGetAngularVel(this->odeBodyId);
    return vector3(float(v[0]), float(v[1]), float(v[2]));
}

//------------------------------------------------------------------------------
void RigidBody::SetAngularVelocity(const vector3& v)
{
    n_assert(this->IsAttached());
    dBodySetAngularVel(this->odeBodyId, v.x, v.y, v.z);
}

//------------------------------------------------------------------------------
vector3 RigidBody::GlobalToLocalPoint(const vector3& p) const
{
    n_assert(this->IsAttached());
    dVector3 local;
    dBodyGetPosRelPoint(this->odeBodyId, p.x, p.y, p.z, local);
    return vector3(float(local[0]), float(local[1]), float(local[2]));
}

//------------------------------------------------------------------------------
void RigidBody::RenderDebug()
{
    if (this->IsAttached())
    {
        for (int i = 0; i < this->shapeArray.Size(); i++)
        {
            this->shapeArray[i]->RenderDebug(this->transform);
        }
    }
}

//------------------------------------------------------------------------------
void RigidBody::OnStepBefore()
{
    Level* level = Server::Instance()->GetLevel();
    n_assert2(level, "physicsLevel");
    const bool enabled = dBodyIsEnabled(this->odeBodyId);
    // A disabled body's shapes move to the static space, where they only meet moving geoms.
    dSpaceID space = enabled ? level->GetOdeDynamicSpaceId() : level->GetOdeStaticSpaceId();
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        Shape* shape = this->shapeArray[i];
        if (shape->IsAttached() && (shape->GetSpaceId() != space))
        {
            // A shape not yet in any space is added without first being removed.
            if (shape->GetSpaceId())
            {
                shape->RemoveFromSpace();
            }
            shape->AttachToSpace(space);
        }
    }
    if (enabled)
    {
        this->ApplyDamping();
    }
}

//------------------------------------------------------------------------------
void RigidBody::AddVelocityServoForce(const vector3& target)
{
    n_assert2(this->IsAttached(), "a body in a world takes forces");
    Level* level = Server::Instance()->GetLevel();
    n_assert2(level, "the force is for one step of the current level");
    const dReal* v = dBodyGetLinearVel(this->odeBodyId);
    const dReal m = this->mass.mass;
    dVector3 force;
    // ODE divides the impulse by the step size. Example: mass 2, velocity x 1, target 3 and step
    // 0.01 give impulse 4 and force 400.
    dWorldImpulseToForce(level->GetOdeWorldId(), level->GetStepSize(), m * (target.x - v[0]), m * (target.y - v[1]),
                         m * (target.z - v[2]), force);
    dBodyAddForce(this->odeBodyId, force[0], force[1], force[2]);
}

//------------------------------------------------------------------------------
void RigidBody::ApplyDamping()
{
    // Called only from OnStepBefore for enabled bodies.
    n_assert(this->IsEnabled());
    dVector3 v;
    // The cap applies only when damping is positive, so a damping of 0 also leaves the speed
    // uncapped.
    if (this->angularDamping > 0.0f)
    {
        DampAndCap(dBodyGetAngularVel(this->odeBodyId), Clamp01(1.0 - this->angularDamping), MaxAngularVelocity, v);
        dBodySetAngularVel(this->odeBodyId, v[0], v[1], v[2]);
    }
    if (this->linearDamping > 0.0f)
    {
        DampAndCap(dBodyGetLinearVel(this->odeBodyId), Clamp01(1.0 - this->linearDamping), MaxLinearVelocity, v);
        dBodySetLinearVel(this->odeBodyId, v[0], v[1], v[2]);
    }
}

//------------------------------------------------------------------------------
void RigidBody::OnStepAfter()
{
    n_assert(this->IsAttached());
    Shape::OdeRotationToMatrix(dBodyGetRotation(this->odeBodyId), this->transform);
    const dReal* pos = dBodyGetPosition(this->odeBodyId);
    // The translation goes into row 3, to match the engine's row-vector layout.
    this->transform.m[3][0] = float(pos[0]);
    this->transform.m[3][1] = float(pos[1]);
    this->transform.m[3][2] = float(pos[2]);
}

//------------------------------------------------------------------------------
void RigidBody::OnFrameBefore()
{
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        // Cleared at every frame start, so the counts cover one frame.
        this->shapeArray[i]->SetNumCollisions(0);
    }
}
}

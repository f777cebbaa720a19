//------------------------------------------------------------------------------
//  physics/charentity.cc
//------------------------------------------------------------------------------
#include "physics/charentity.h"

#include "character/ncharacter2.h"
#include "physics/amotor.h"
#include "physics/capsuleshape.h"
#include "physics/compositeloader.h"
#include "physics/materialtable.h"
#include "physics/ragdoll.h"
#include "physics/rigidbody.h"
#include "physics/server.h"

#include <cmath>

VL_IMPLEMENT_FACTORY(Physics::CharEntity, Physics::Entity)

namespace Physics
{
const float CharEntity::GroundGain = 50.0f;
const float CharEntity::LookatTolerance = 0.01f;

namespace
{
/// the force limit of the upright motor: enough to stop any tipping
const float UprightMaxForce = 100000.0f;
}

//------------------------------------------------------------------------------
CharEntity::CharEntity() :
    radius(0.3f),
    height(1.75f),
    hover(0.2f),
    character(nullptr),
    groundMaterial(-1)
{
}

//------------------------------------------------------------------------------
CharEntity::~CharEntity()
{
    n_assert2(!this->baseBody.isvalid(), "this->baseBody == 0");
    this->SetCharacter(nullptr);
}

//------------------------------------------------------------------------------
void CharEntity::SetDesiredLookat(const vector3& v)
{
    if (v.Len() > 0.0f)
    {
        this->desiredLookat = v;
        this->desiredLookat.Norm();
    }
}

//------------------------------------------------------------------------------
void CharEntity::SetCharacter(nCharacter2* c)
{
    if (c)
    {
        c->AddRef();
    }
    if (this->character)
    {
        this->character->Release();
    }
    this->character = c;
}

//------------------------------------------------------------------------------
RigidBody* CharEntity::GetBaseBody() const
{
    return this->baseBody.isvalid() ? this->baseBody.get() : nullptr;
}

Ragdoll* CharEntity::GetRagdoll() const
{
    return this->ragdollComposite.isvalid() ? static_cast<Ragdoll*>(this->ragdollComposite.get()) : nullptr;
}

//------------------------------------------------------------------------------
//  Life in the level
//------------------------------------------------------------------------------
/**
    The default composite becomes the entity's composite, which the base
    places at the entity's transform and attaches.
*/
void CharEntity::OnActivate()
{
    n_assert2(!this->baseBody.isvalid(), "this->baseBody == 0");
    this->CreateDefaultComposite();
    this->CreateRagdoll();
    this->SetComposite(this->defaultComposite);
    Entity::OnActivate();
}

//------------------------------------------------------------------------------
/**
    The character stays: it is the owner's, and a later activation binds a
    ragdoll to it again.
*/
void CharEntity::OnDeactivate()
{
    n_assert2(this->baseBody.isvalid(), "this->baseBody != 0");
    n_assert2(Server::Instance()->GetLevel(), "level");
    Entity::OnDeactivate();
    this->baseBody = nullptr;
    this->aMotor = nullptr;
    this->defaultComposite = nullptr;
    this->ragdollComposite = nullptr;
}

//------------------------------------------------------------------------------
void CharEntity::CreateDefaultComposite()
{
    Server* server = Server::Instance();
    this->defaultComposite = server->CreateComposite();
    this->baseBody = server->CreateRigidBody();
    this->baseBody->SetName("CharEntityBody");

    // upright, its lower end hover above the feet, its top at the head
    const float length = this->height - 2.0f * this->radius - this->hover;
    matrix44 capsuleTransform;
    capsuleTransform.RotateX(N_HALF_PI);
    capsuleTransform.Translate(vector3(0.0f, length * 0.5f, 0.0f));
    Ptr<CapsuleShape> capsule = server->CreateCapsuleShape(
        capsuleTransform, MaterialTable::StringToMaterialType("Character"), this->radius, length);
    this->baseBody->BeginShapes(1);
    this->baseBody->AddShape(capsule);
    this->baseBody->EndShapes();
    this->defaultComposite->BeginBodies(1);
    this->defaultComposite->AddBody(this->baseBody);
    this->defaultComposite->EndBodies();

    // no turning about the world x and z axes: the capsule only turns about y
    this->aMotor = server->CreateAMotor();
    this->aMotor->SetBodies(this->baseBody, nullptr);
    this->aMotor->SetNumAxes(2);
    this->aMotor->GetAxis(0).axis.Set(1.0f, 0.0f, 0.0f);
    this->aMotor->GetAxis(0).fmax = UprightMaxForce;
    this->aMotor->GetAxis(1).axis.Set(0.0f, 0.0f, 1.0f);
    this->aMotor->GetAxis(1).fmax = UprightMaxForce;
    this->defaultComposite->BeginJoints(1);
    this->defaultComposite->AddJoint(this->aMotor);
    this->defaultComposite->EndJoints();
}

//------------------------------------------------------------------------------
/**
    A ragdoll needs a character to bind to; without one, or when the file
    is refused or is no ragdoll, the entity goes on without a ragdoll and
    says so.
*/
void CharEntity::CreateRagdoll()
{
    const nString& name = this->GetCompositeName();
    if (name.IsEmpty())
    {
        return;
    }
    if (!this->character)
    {
        n_log_print("Physics::CharEntity: no character to bind the ragdoll '%s' to, going on without it\n",
                    name.Get());
        return;
    }
    CompositeLoader loader;
    Ptr<Composite> loaded = loader.Load(name);
    if (!loaded.isvalid())
    {
        n_log_print("Physics::CharEntity: no ragdoll '%s', going on without it\n", name.Get());
        return;
    }
    if (!loaded->IsA(&Ragdoll::RTTI))
    {
        n_log_print("Physics::CharEntity: composite '%s' is no ragdoll, going on without it\n", name.Get());
        return;
    }
    Ragdoll* ragdoll = static_cast<Ragdoll*>(loaded.get());
    ragdoll->SetTransform(this->GetTransform());
    ragdoll->SetCharacter(this->character);
    ragdoll->Bind();
    this->ragdollComposite = loaded;
}

//------------------------------------------------------------------------------
//  Walking
//------------------------------------------------------------------------------
/**
    The body gets, for one step, the force that brings it from its velocity
    to the target: the desired horizontal velocity, and a vertical speed
    that closes the gap to the ground.
*/
void CharEntity::OnStepBefore()
{
    if (!this->WakeToDrive(this->desiredVelocity.Len() > 0.0f))
    {
        return;
    }

    float distance = 0.0f;
    this->CheckGround(distance);
    const vector3 target(this->desiredVelocity.x, -GroundGain * distance, this->desiredVelocity.z);
    this->baseBody->AddVelocityServoForce(target);
}

//------------------------------------------------------------------------------
bool CharEntity::CheckGround(float& distance)
{
    const vector3 foot = this->GetTransform().Translation();
    const vector3 start = foot + vector3(0.0f, 2.0f * this->radius, 0.0f);
    const vector3 dir(0.0f, -4.0f * this->radius, 0.0f);
    FilterSet filter = this->filterSet;
    filter.AddEntityId(this->GetUniqueId());
    const ContactPoint* contact = Server::Instance()->GetClosestContactAlongRay(start, dir, filter);
    if (contact)
    {
        distance = (contact->position - start).Len() - 2.0f * this->radius;
        this->groundMaterial = contact->materialType;
        return true;
    }
    distance = 2.0f * this->radius;
    this->groundMaterial = -1;
    return false;
}

//------------------------------------------------------------------------------
bool CharEntity::OnCollide(Shape* otherShape)
{
    const bool result = Entity::OnCollide(otherShape);
    return this->filterSet.CheckShape(otherShape) ? false : result;
}

//------------------------------------------------------------------------------
//  Transform
//------------------------------------------------------------------------------
void CharEntity::SetTransform(const matrix44& m)
{
    matrix44 raised = m;
    raised.Translate(vector3(0.0f, this->radius + this->hover, 0.0f));
    Entity::SetTransform(raised);
    this->desiredLookat = -m.ZAxis();
}

//------------------------------------------------------------------------------
/**
    Before any look-at direction is known, and while it points straight up
    or down, the facing can't be built from it: the body's own rotation
    stands in.
*/
matrix44 CharEntity::GetTransform() const
{
    const matrix44 base = Entity::GetTransform();
    const vector3 foot = base.Translation() - vector3(0.0f, this->radius + this->hover, 0.0f);
    const vector3 up(0.0f, 1.0f, 0.0f);
    matrix44 m;
    if (vector3::Cross(up, this->desiredLookat).Len() > N_NORM_TINY)
    {
        m.LookAt(this->desiredLookat, up);
    }
    else
    {
        m = base;
    }
    m.SetTranslation(foot);
    return m;
}

//------------------------------------------------------------------------------
bool CharEntity::HasTransformChanged() const
{
    const vector3 facing = -Entity::GetTransform().ZAxis();
    if ((std::fabs(facing.x - this->desiredLookat.x) > LookatTolerance) ||
        (std::fabs(facing.y - this->desiredLookat.y) > LookatTolerance) ||
        (std::fabs(facing.z - this->desiredLookat.z) > LookatTolerance))
    {
        return true;
    }
    return Entity::HasTransformChanged();
}

//------------------------------------------------------------------------------
vector3 CharEntity::GetVelocity() const
{
    return this->desiredVelocity;
}
}

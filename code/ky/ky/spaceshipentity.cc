//------------------------------------------------------------------------------
//  ky/spaceshipentity.cc
//------------------------------------------------------------------------------
#include "ky/spaceshipentity.h"

#include "physics/composite.h"
#include "physics/rigidbody.h"
#include "physics/server.h"

VL_IMPLEMENT_FACTORY(Physics::SpaceshipEntity, Physics::Entity)

namespace Physics
{
//------------------------------------------------------------------------------
SpaceshipEntity::SpaceshipEntity()
{
}

//------------------------------------------------------------------------------
SpaceshipEntity::~SpaceshipEntity()
{
    n_assert2(!this->IsActive(), "a spaceship is deactivated before it goes");
}

//------------------------------------------------------------------------------
void SpaceshipEntity::OnActivate()
{
    n_assert2(!this->IsActive() && !this->baseBody.isvalid(), "a spaceship is activated once");
    Entity::OnActivate();
    const Ptr<Composite>& composite = this->GetComposite();
    if (composite.isvalid() && composite->GetNumBodies() > 0)
    {
        this->baseBody = composite->GetBodyAt(0);
    }
    else if (composite.isvalid())
    {
        // the base class already reported a composite it could not load
        n_log_print("Physics::SpaceshipEntity: composite '%s' has no body to fly, the ship stays put!\n",
                    this->GetCompositeName().Get());
    }
}

//------------------------------------------------------------------------------
void SpaceshipEntity::OnDeactivate()
{
    n_assert2(this->IsActive(), "only an active spaceship is deactivated");
    n_assert2(Server::Instance()->GetLevel(), "the composite leaves the current level's world");
    Entity::OnDeactivate();
    this->baseBody = nullptr;
}

//------------------------------------------------------------------------------
/**
    A body woken while asleep (a contact, or an owner that enabled it to
    turn it) gets one servo step; otherwise the servo runs only while a
    velocity is wanted. The force is recomputed from scratch each step and
    not limited.
*/
void SpaceshipEntity::OnStepBefore()
{
    if (!this->baseBody.isvalid())
    {
        return;
    }
    if (this->WakeToDrive(this->desiredVelocity.Len() > 0.0f))
    {
        this->baseBody->AddVelocityServoForce(this->desiredVelocity);
    }
}
}

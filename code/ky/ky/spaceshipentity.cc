//------------------------------------------------------------------------------
//  ky/spaceshipentity.cc
//------------------------------------------------------------------------------
#include "ky/spaceshipentity.h"

#include "physics/composite.h"
#include "physics/level.h"
#include "physics/rigidbody.h"
#include "physics/server.h"

#include <ode/ode.h>

VL_IMPLEMENT_FACTORY(Physics::SpaceshipEntity, Physics::Entity)

namespace Physics
{
//------------------------------------------------------------------------------
SpaceshipEntity::SpaceshipEntity() :
    idle(false)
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
    Composite* composite = this->GetComposite().get();
    const bool woken = this->idle && composite->IsEnabled();
    if (!woken && !(this->desiredVelocity.Len() > 0.0f))
    {
        this->idle = true;
        if (composite->IsEnabled())
        {
            composite->SetEnabled(false);
        }
        return;
    }
    this->idle = false;
    if (!composite->IsEnabled())
    {
        composite->SetEnabled(true);
    }

    const vector3 velocity = this->baseBody->GetLinearVelocity();
    const float mass = float(this->baseBody->GetMass().mass);
    const vector3 impulse = (this->desiredVelocity - velocity) * mass;
    dVector3 force;
    dWorldImpulseToForce(Server::Instance()->GetOdeWorldId(), dReal(float(this->GetLevel()->GetStepSize())),
                         impulse.x, impulse.y, impulse.z, force);
    dBodyAddForce(this->baseBody->GetOdeBodyId(), force[0], force[1], force[2]);
}
}

//------------------------------------------------------------------------------
//  physics/entity.cc
//------------------------------------------------------------------------------
#include "physics/entity.h"

#include "physics/compositeloader.h"
#include "physics/server.h"
#include "physics/shape.h"

VL_IMPLEMENT_FACTORY(Physics::Entity, Foundation::RefCounted)

namespace Physics
{
// Ids start at 1 because the constructor pre-increments, so the 0 that ContactPoint and FilterSet
// treat as no entity is never handed out.
int Entity::uniqueIdCounter = 0;

Entity::Entity() :
    active(false),
    level(nullptr),
    uniqueId(++uniqueIdCounter),
    userData(0),
    stamp(0),
    idle(false),
    collidedShapes(0, 16)
{
    this->collidedShapes.SetFlags(nArray<Ptr<Shape>>::DoubleGrowth);
    // Registering here makes the entity findable by id from its first moment, so constructing one
    // needs a running server; the destructor undoes it.
    Server::Instance()->RegisterEntity(this);
}

Entity::~Entity()
{
    // An entity must be removed from its level before its last reference goes.
    n_assert(this->level == 0);
    // Deactivating first detaches the composite, so no bodies of a destroyed entity stay in the
    // ODE world.
    if (this->active)
    {
        this->OnDeactivate();
    }
    // the server may already be gone at shut-down
    if (Server::HasInstance())
    {
        Server::Instance()->UnregisterEntity(this);
    }
}

void Entity::OnActivate()
{
    n_assert(!this->active);
    Server* server = Server::Instance();
    // A composite set in code wins over the name; either way it is placed at the entity's
    // transform before Attach, so the bodies start where the entity is.
    if (this->composite.isvalid())
    {
        this->composite->SetTransform(this->transform);
        this->composite->Attach(server->GetOdeWorldId(), server->GetOdeDynamicSpaceId(),
                                server->GetOdeStaticSpaceId());
    }
    else if (this->compositeName.IsValid())
    {
        CompositeLoader loader;
        Ptr<Composite> loaded = loader.Load(this->compositeName);
        if (loaded.isvalid())
        {
            loaded->SetTransform(this->transform);
            loaded->Attach(server->GetOdeWorldId(), server->GetOdeDynamicSpaceId(), server->GetOdeStaticSpaceId());
            // SetComposite also points the composite back at this entity and applies the transform
            // once more.
            this->SetComposite(loaded);
        }
        else
        {
            // the loader said why; the entity goes on without physics
            n_log_print("Physics::Entity: no physics for composite '%s'!\n", this->compositeName.Get());
        }
    }
    else
    {
        n_fatal_error("Physics::Entity: no valid physics composite name given!");
    }
    // Set even when loading failed, so OnDeactivate's assert still holds and its composite check
    // just skips the detach.
    this->active = true;
}

void Entity::OnDeactivate()
{
    n_assert(this->active);
    if (this->composite.isvalid())
    {
        this->composite->Detach();
    }
    this->active = false;
}

void Entity::OnAttachedToLevel(Level* levl)
{
    n_assert(levl);
    n_assert(this->level == 0);
    this->level = levl;
    if (this->composite.isvalid())
    {
        // The bodies start disabled; WakeToDrive or SetEnabled turns them on.
        this->composite->SetEnabled(false);
    }
}

void Entity::OnRemovedFromLevel()
{
    n_assert(this->level != 0);
    this->level = nullptr;
}

void Entity::OnStepBefore()
{
    if (this->composite.isvalid())
    {
        this->composite->OnStepBefore();
    }
}

void Entity::OnStepAfter()
{
    if (this->composite.isvalid())
    {
        this->composite->OnStepAfter();
    }
}

bool Entity::WakeToDrive(bool wanted)
{
    n_assert2(this->composite.isvalid(), "an entity drives the bodies of its composite");
    Composite* c = this->composite.get();
    // Woken only when the entity had put its bodies to sleep and something re-enabled them since;
    // e.g. idle and enabled by a contact, wanted false: drives this one step and clears idle, so
    // the next unwanted call sleeps again; not idle and unwanted: disables and returns false.
    const bool woken = this->idle && c->IsEnabled();
    if (!woken && !wanted)
    {
        this->idle = true;
        if (c->IsEnabled())
        {
            c->SetEnabled(false);
        }
        return false;
    }
    this->idle = false;
    if (!c->IsEnabled())
    {
        c->SetEnabled(true);
    }
    return true;
}

void Entity::OnFrameBefore()
{
    // Cleared at frame start, so GetCollidedShapes covers only the contacts of the current frame's
    // steps.
    this->collidedShapes.Clear();
    if (this->composite.isvalid())
    {
        this->composite->OnFrameBefore();
    }
}

void Entity::OnFrameAfter()
{
    if (this->composite.isvalid())
    {
        this->composite->OnFrameAfter();
    }
}

bool Entity::OnCollide(Shape* otherShape)
{
    // The linear search keeps each shape once even when it touches in several steps of the frame.
    if (-1 == this->collidedShapes.FindIndex(otherShape))
    {
        this->collidedShapes.Append(otherShape);
    }
    return true;
}

void Entity::SetTransform(const matrix44& m)
{
    if (this->composite.isvalid())
    {
        this->composite->SetTransform(m);
    }
    // Kept even when a composite exists, so a composite set or loaded later starts from it.
    this->transform = m;
}

matrix44 Entity::GetTransform() const
{
    // With a composite its transform is the live one, since simulation moves the bodies.
    return this->composite.isvalid() ? this->composite->GetTransform() : this->transform;
}

bool Entity::HasTransformChanged() const
{
    return this->composite.isvalid() && this->composite->HasTransformChanged();
}

vector3 Entity::GetVelocity() const
{
    RigidBody* body = this->composite.isvalid() ? this->composite->GetFirstBody() : nullptr;
    // A missing or detached first body gives the default vector instead of a query to ODE.
    return (body && body->IsAttached()) ? body->GetLinearVelocity() : vector3();
}

void Entity::SetComposite(Composite* c)
{
    this->composite = c;
    if (c)
    {
        c->SetEntity(this);
        c->SetTransform(this->transform);
    }
}

void Entity::SetEnabled(bool b)
{
    if (this->composite.isvalid())
    {
        this->composite->SetEnabled(b);
    }
}

bool Entity::IsEnabled() const
{
    return this->composite.isvalid() && this->composite->IsEnabled();
}

void Entity::RenderDebug()
{
    if (this->composite.isvalid())
    {
        this->composite->RenderDebug();
    }
}
}

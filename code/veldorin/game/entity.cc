//------------------------------------------------------------------------------
//  game/entity.cc
//------------------------------------------------------------------------------
#include "game/entity.h"

#include "db/reader.h"
#include "db/writer.h"
#include "game/app.h"
#include "message/server.h"

// Registers "Game::Entity" with the factory as a RefCounted subclass.
VL_IMPLEMENT_FACTORY(Game::Entity, Foundation::RefCounted)

namespace Game
{
// Shared by every entity. Ids start at 1 and grow with each construction: the first entity gets 1,
// the second 2.
int Entity::uniqueIdCounter = 0;

// Each entity owns its own dispatcher and database entity, and starts in the live pool, not
// activated.
Entity::Entity() :
    dispatcher(Message::Dispatcher::Create()),
    dbEntity(Db::Entity::Create()),
    properties(0, 16),
    uniqueId(++uniqueIdCounter),
    entityPool(LivePool),
    activated(false),
    isInOnActivate(false),
    isInOnDeactivate(false)
{
}

Entity::~Entity()
{
    // properties still attached may be held elsewhere: they must not keep
    // pointing at this entity
    for (int i = 0; i < this->properties.Size(); i++)
    {
        this->properties[i]->ClearEntity();
    }
    // Clearing the list drops the entity's references to its properties.
    this->properties.Clear();
    this->dbEntity = 0;
    this->dispatcher = 0;
}

void Entity::SetDispatcher(Message::Dispatcher* d)
{
    n_assert(d);
    n_assert(!this->activated);
    // Only before activation, because OnActivate registers this dispatcher with the message
    // server.
    this->dispatcher = d;
}

void Entity::OnActivate()
{
    n_assert(!this->activated);
    n_assert(!this->isInOnActivate);
    // The flags catch a re-entrant or overlapping activation or deactivation.
    this->isInOnActivate = true;
    n_assert(!this->isInOnDeactivate);

    // The dispatcher is registered before any property is attached to it as a port.
    Message::Server::Instance()->RegisterPort(this->dispatcher);
    this->SetupProperties();
    const int numProperties = this->properties.Size();
    for (int i = 0; i < numProperties; i++)
    {
        n_assert(!this->properties[i]->IsActive());
        // Each property is attached to the dispatcher before its OnActivate runs, in attachment
        // order.
        this->dispatcher->AttachPort(this->properties[i]);
        this->properties[i]->OnActivate();
    }

    this->activated = true;
    this->isInOnActivate = false;
}

void Entity::OnDeactivate()
{
    n_assert(this->activated);
    n_assert(!this->isInOnDeactivate);
    this->isInOnDeactivate = true;
    n_assert(!this->isInOnActivate);

    // The reverse of OnActivate: properties go first, then the dispatcher is unregistered.
    this->CleanupProperties();
    Message::Server::Instance()->UnregisterPort(this->dispatcher);

    this->activated = false;
    this->isInOnDeactivate = false;
}

void Entity::SetupProperties()
{
}

void Entity::CleanupProperties()
{
    const int numProperties = this->properties.Size();
    for (int i = 0; i < numProperties; i++)
    {
        n_assert(this->properties[i]->IsActive());
        // Each property is detached from the dispatcher before its OnDeactivate runs.
        this->dispatcher->RemovePort(this->properties[i]);
        this->properties[i]->OnDeactivate();
    }
    // Walking backwards keeps the indices still to come valid while RemoveProperty erases entries.
    // The list ends empty.
    for (int i = this->properties.Size() - 1; i >= 0; i--)
    {
        this->RemoveProperty(this->properties[i]);
    }
}

void Entity::RunPhase(PropertyHook hook)
{
    // Only entities in the live pool run the per-frame phases.
    n_assert(LivePool == this->entityPool);
    // A hook may remove this entity, and with it every property: the entity
    // and the property being called stay alive until the hook returns, and
    // no further property runs once the entity is deactivated.
    Ptr<Entity> keepAlive(this);
    const int numProperties = this->properties.Size();
    // The count is fixed before the loop, so properties added by a hook wait for the next call.
    // Deactivation during a hook stops the loop.
    for (int i = 0; (i < numProperties) && this->activated; i++)
    {
        // Removals shrink the list. With 3 properties, if the first hook removes two, the size is
        // 1 and the loop stops at i = 1.
        if (i >= this->properties.Size())
        {
            break;
        }
        // The local Ptr keeps the property alive through its own hook, even if the hook removes
        // it.
        Ptr<Property> prop = this->properties[i];
        (prop.get()->*hook)();
    }
}

void Entity::RunAll(PropertyHook hook)
{
    Ptr<Entity> keepAlive(this);
    const int numProperties = this->properties.Size();
    // Unlike RunPhase, there is no pool or activation check, so load, start and save reach every
    // attached property. Shrinking is handled the same way.
    for (int i = 0; (i < numProperties) && (i < this->properties.Size()); i++)
    {
        Ptr<Property> prop = this->properties[i];
        (prop.get()->*hook)();
    }
}

void Entity::OnBeginFrame()
{
    this->RunPhase(&Property::OnBeginFrame);
}

void Entity::OnMoveBefore()
{
    this->RunPhase(&Property::OnMoveBefore);
}

void Entity::OnMoveAfter()
{
    this->RunPhase(&Property::OnMoveAfter);
}

void Entity::OnRender()
{
    this->RunPhase(&Property::OnRender);
}

void Entity::OnRenderDebug()
{
    this->RunPhase(&Property::OnRenderDebug);
}

void Entity::OnLoad()
{
    this->RunAll(&Property::OnLoad);
}

void Entity::OnStart()
{
    this->RunAll(&Property::OnStart);
}

void Entity::OnSave()
{
    this->RunAll(&Property::OnSave);
}

void Entity::LoadFromDb()
{
    // The three database calls forward to the entity's own database entity.
    this->dbEntity->Load();
}

void Entity::ReadFromDbReader(Db::Reader* reader)
{
    this->dbEntity->ReadAttrs(reader);
}

void Entity::SaveToDb(Db::Writer* writer)
{
    this->dbEntity->Save(writer);
}

void Entity::AttachProperty(Property* prop)
{
    n_assert(0 != prop);
    // The entity's pool is a bit tested against the property's pool mask. No overlap means the
    // property is silently not attached.
    if (0 == (this->entityPool & prop->GetActiveEntityPools()))
    {
        return;
    }
    // A property that is inactive in the application's current state is also skipped without
    // notice.
    if (!prop->IsActiveInState(App::Instance()->GetCurrentState()))
    {
        return;
    }
    // The list takes a reference first. Then the property learns its entity, and only then sets
    // its default attributes.
    this->properties.Append(prop);
    prop->SetEntity(this);
    prop->SetupDefaultAttributes();
}

void Entity::RemoveProperty(Property* prop)
{
    n_assert(0 != prop);
    int index = -1;
    for (int i = 0; i < this->properties.Size(); i++)
    {
        // Compares addresses; the cast picks Ptr's exact pointer comparison.
        if (this->properties[i] == static_cast<const Property*>(prop))
        {
            index = i;
            break;
        }
    }
    if (-1 == index)
    {
        n_log_print("Entity::RemoveProperty: Property '%s' does not exist on entity!\n",
                    prop->GetRtti()->GetName().Get());
        return;
    }
    if (prop->IsActive())
    {
        // A property that is still active is deactivated before it loses its entity.
        prop->OnDeactivate();
    }
    prop->ClearEntity();
    // may release the last reference: prop is not touched afterwards
    this->properties.Erase(index);
}

Property* Entity::FindProperty(const Foundation::Rtti* rtti) const
{
    for (int i = 0; i < this->properties.Size(); i++)
    {
        if (this->properties[i]->IsA(rtti))
        {
            // The first match in attachment order; IsA also matches subclasses. The list keeps the
            // reference, so the returned pointer lives as long as the property stays attached.
            return this->properties[i];
        }
    }
    return 0;
}

void Entity::SendSync(Message::Msg* msg)
{
    // Delivered synchronously through this entity's own dispatcher.
    msg->SendSync(this->dispatcher);
}
}

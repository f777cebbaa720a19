//------------------------------------------------------------------------------
//  managers/entitymanager.cc
//------------------------------------------------------------------------------
#include "managers/entitymanager.h"

#include "attr/attributes.h"
#include "db/query.h"
#include "db/server.h"
#include "game/server.h"
#include "managers/factorymanager.h"
#include "physics/server.h"

VL_IMPLEMENT_FACTORY(Managers::EntityManager, Game::Manager)

namespace
{
/// equal values of the same type, as variants compare them
bool SameValue(const Db::Attribute& a, const Db::Attribute& b)
{
    // Empty values and values of different types never match. For example, an Int 1 and a Float
    // 1.0 compare as unequal.
    if (a.IsEmpty() || b.IsEmpty() || (a.GetType() != b.GetType()))
    {
        return false;
    }
    switch (a.GetType())
    {
        case Db::Attribute::Int:
            return a.GetInt() == b.GetInt();
        case Db::Attribute::Float:
            return a.GetFloat() == b.GetFloat();
        case Db::Attribute::Bool:
            return a.GetBool() == b.GetBool();
        case Db::Attribute::Vector3:
            return a.GetVector3() == b.GetVector3();
        case Db::Attribute::Vector4:
            return a.GetVector4() == b.GetVector4();
        case Db::Attribute::String:
            return a.GetString() == b.GetString();
        case Db::Attribute::Matrix44:
            return a.GetMatrix44() == b.GetMatrix44();
        // Types not listed here never match, even when the two values are the same.
        default:
            return false;
    }
}

// An empty attribute list matches every entity, since the loop then finds nothing to reject.
bool MatchesAll(const Game::Entity* entity, const nArray<Db::Attribute>& attrs)
{
    for (int i = 0; i < attrs.Size(); i++)
    {
        const Attr::AttributeID& attrId = attrs[i].GetAttributeID();
        // An entity that lacks any one of the attributes fails the match.
        if (!entity->HasAttr(attrId) || !SameValue(entity->GetAttr(attrId), attrs[i]))
        {
            return false;
        }
    }
    return true;
}
}

namespace Managers
{
VL_IMPLEMENT_SINGLETON(Managers::EntityManager)

EntityManager::EntityManager() :
    isInOnFrame(false),
    entities(256, 256),
    entityRegistry(1024, 1024),
    newEntities(0, 16),
    removedEntities(0, 16)
{
    N_SINGLETON_CONSTRUCT(Managers::EntityManager);

    // These watches are updated in each OnFrame from the counts taken at the start of the frame.
    this->watchNumEntities.Initialize("veldoNumEntities", nArg::Int);
    this->watchNumLiveEntities.Initialize("veldoNumLiveEntities", nArg::Int);
    this->watchNumSleepingEntities.Initialize("veldoNumSleepingEntities", nArg::Int);

    this->profBeginFrame.Initialize("profVeldoEntityManagerBeginFrame");
    this->profMoveBefore.Initialize("profVeldoEntityManagerMoveBefore");
    this->profPhysics.Initialize("profVeldoEntityManagerPhysics");
    this->profMoveAfter.Initialize("profVeldoEntityManagerMoveAfter");
    this->profRender.Initialize("profVeldoEntityManagerRender");
    this->profFrame.Initialize("profVeldoEntityManagerFrame");
    this->profUpdateRegistry.Initialize("profVeldoEntityManagerUpdateRegistry");
}

EntityManager::~EntityManager()
{
    // Every entity must already be removed, so RemoveAllEntities has to run before the manager is
    // destroyed.
    n_assert(0 == this->entities.Size());
    n_assert(0 == this->entityRegistry.Size());
    N_SINGLETON_DESTRUCT(Managers::EntityManager);
}


//------------------------------------------------------------------------------
//  Attaching and removing
//------------------------------------------------------------------------------
void EntityManager::AttachEntity(Game::Entity* entity)
{
    n_assert(entity);
    // OnActivate runs before the entity is inserted. An entity attached before the game server has
    // started gets no OnStart here.
    entity->OnActivate();
    this->InsertEntity(entity);
    if (Game::Server::Instance()->IsStarted())
    {
        entity->OnStart();
    }
}

void EntityManager::RemoveEntity(Game::Entity* entity)
{
    n_assert(entity);
    // OnDeactivate runs before the entity is erased, while it is still in the array and the
    // registry.
    entity->OnDeactivate();
    this->EraseEntity(entity);
}

void EntityManager::DeleteEntity(Game::Entity* entity)
{
    n_assert(entity);
    n_assert(entity->HasAttr(Attr::GUID));
    // read before the removal, which may release the entity
    const nString guid = entity->GetString(Attr::GUID);
    this->RemoveEntity(entity);

    // The _Entities row with this GUID is deleted, so the entity is gone from the database as well
    // as from the manager.
    Ptr<Db::Query> query = Db::Server::Instance()->CreateQuery();
    query->SetTableName("_Entities");
    query->AddWhereAttr(Db::Attribute(Attr::GUID, guid));
    query->BuildDeleteStatement();
    query->Execute(false);
}

void EntityManager::RemoveAllEntities()
{
    // This erases directly, which is allowed only outside OnFrame; during a frame, erasing only
    // empties slots and the loop would not end.
    n_assert(!this->isInOnFrame);
    while (this->entities.Size() > 0)
    {
        // The local Ptr keeps the entity alive through OnDeactivate and EraseEntity. Because the
        // search runs from the back, each round erases the last slot and the array shrinks by one.
        Ptr<Game::Entity> entity = this->entities.Back();
        n_assert(entity.isvalid());
        entity->OnDeactivate();
        this->EraseEntity(entity);
    }
}

void EntityManager::InsertEntity(Game::Entity* entity)
{
    n_assert(entity);
    // During a frame, the passes walk a slot count fixed at the start, so a new entity waits in
    // newEntities. It is neither visited nor found by FindLiveEntity until UpdateRegistry merges
    // it.
    if (this->isInOnFrame)
    {
        this->newEntities.Append(entity);
    }
    else
    {
        this->entities.Append(entity);
        this->entityRegistry.Add(entity->GetUniqueId(), entity);
    }
}

void EntityManager::EraseEntity(Game::Entity* entity)
{
    n_assert(entity);
    const int uniqueId = entity->GetUniqueId();
    if (!this->isInOnFrame)
    {
        // Outside a frame, the registry entry is removed and the slot is erased at once. An entity
        // that is not in the array trips the assert.
        if (this->entityRegistry.HasKey(uniqueId))
        {
            this->entityRegistry.RemoveByIndex(this->entityRegistry.FindIndex(uniqueId));
        }
        const int index = this->FindEntityIndex(entity);
        if (-1 == index)
        {
            n_assert_failed("iter", __FILE__, __LINE__);
        }
        this->entities.Erase(index);
        return;
    }

    // attached and removed within this frame: it never enters the array
    for (int i = 0; i < this->newEntities.Size(); i++)
    {
        if (this->newEntities[i] == static_cast<const Game::Entity*>(entity))
        {
            this->newEntities.Erase(i);
            return;
        }
    }

    // Inside a frame, the slot is set to null and the registry value to zero instead of being
    // erased, so indices stay stable for the passes still running. removedEntities holds a
    // reference until UpdateRegistry clears it.
    this->removedEntities.Append(entity);
    n_assert(this->entityRegistry.HasKey(uniqueId));
    this->entityRegistry.GetElement(uniqueId) = 0;
    const int index = this->FindEntityIndex(entity);
    if (-1 == index)
    {
        n_assert_failed("iter", __FILE__, __LINE__);
    }
    this->entities[index] = 0;
}

// from the back: tearing down and most removals hit recent entities
int EntityManager::FindEntityIndex(const Game::Entity* entity) const
{
    // The result is -1 when the entity is not in the array.
    for (int i = this->entities.Size() - 1; i >= 0; i--)
    {
        if (this->entities[i] == entity)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
//  Per frame
//------------------------------------------------------------------------------
void EntityManager::RunPass(int numSlots, EntityHook hook)
{
    // numSlots is the size taken at the start of the frame, so entities attached during the frame
    // are not visited.
    for (int i = 0; i < numSlots; i++)
    {
        // tested again at every slot: an earlier entity of this pass may
        // have removed this one or put it to sleep
        const Ptr<Game::Entity>& slot = this->entities[i];
        if (slot.isvalid())
        {
            Game::Entity* entity = slot.get();
            // Only entities in the live pool get the hook; sleeping entities are skipped.
            if (Game::Entity::LivePool == entity->GetEntityPool())
            {
                (entity->*hook)();
            }
        }
    }
}

void EntityManager::OnFrame()
{
    this->profFrame.Start();
    n_assert(!this->isInOnFrame);
    // The slot count is taken before the flag is set, and every pass of this frame uses it.
    const int numSlots = this->entities.Size();
    this->isInOnFrame = true;

    // The sleeping count is slots minus live ones, so a slot emptied by a removal counts among
    // them. For example, 10 slots with 7 live, 2 sleeping and 1 empty report 3 sleeping.
    int numLive = 0;
    for (int i = 0; i < numSlots; i++)
    {
        if (this->entities[i].isvalid() && (Game::Entity::LivePool == this->entities[i]->GetEntityPool()))
        {
            numLive++;
        }
    }
    this->watchNumEntities = numSlots;
    this->watchNumLiveEntities = numLive;
    this->watchNumSleepingEntities = numSlots - numLive;

    this->profBeginFrame.Start();
    this->RunPass(numSlots, &Game::Entity::OnBeginFrame);
    this->profBeginFrame.Stop();

    this->profMoveBefore.Start();
    this->RunPass(numSlots, &Game::Entity::OnMoveBefore);
    this->profMoveBefore.Stop();

    this->profPhysics.Start();
    // Physics runs between the move-before and move-after passes, so OnMoveAfter sees the results
    // of this step.
    Physics::Server::Instance()->Trigger();
    this->profPhysics.Stop();

    this->profMoveAfter.Start();
    this->RunPass(numSlots, &Game::Entity::OnMoveAfter);
    this->profMoveAfter.Stop();

    this->profRender.Start();
    this->RunPass(numSlots, &Game::Entity::OnRender);
    this->profRender.Stop();

    n_assert(this->isInOnFrame);
    // The passes are over, so from here on removals and attaches change the array directly again.
    this->isInOnFrame = false;

    this->profUpdateRegistry.Start();
    this->UpdateRegistry();
    this->profUpdateRegistry.Stop();
    this->profFrame.Stop();
}

void EntityManager::UpdateRegistry()
{
    // Clearing this drops the references held since the in-frame removals.
    this->removedEntities.Clear();

    // The loop runs backwards, so RemoveByIndex never shifts an entry that has not been checked
    // yet.
    for (int i = this->entityRegistry.Size() - 1; i >= 0; i--)
    {
        if (0 == this->entityRegistry.GetElementAt(i))
        {
            this->entityRegistry.RemoveByIndex(i);
        }
    }

    // new entities fill the holes from the front, most recent first; the
    // rest go to the end
    int index = 0;
    // For example, with entities [A, null, B, null, null] and new [X, Y], Y fills index 1, X fills
    // index 3 and index 4 is erased, giving [A, Y, B, X].
    while (index < this->entities.Size())
    {
        if (this->entities[index].isvalid())
        {
            index++;
        }
        else if (this->newEntities.Size() > 0)
        {
            Ptr<Game::Entity> entity = this->newEntities.Back();
            this->newEntities.Erase(this->newEntities.Size() - 1);
            this->entities[index] = entity;
            this->entityRegistry.Add(entity->GetUniqueId(), entity);
            index++;
        }
        else
        {
            // The index is not advanced because the next element has moved into this position.
            this->entities.Erase(index);
        }
    }
    // The remaining new entities are taken from the back, so they are appended in the reverse of
    // their attach order.
    while (this->newEntities.Size() > 0)
    {
        Ptr<Game::Entity> entity = this->newEntities.Back();
        this->newEntities.Erase(this->newEntities.Size() - 1);
        this->entities.Append(entity);
        this->entityRegistry.Add(entity->GetUniqueId(), entity);
    }
}

void EntityManager::OnRenderDebug()
{
    const int numSlots = this->entities.Size();
    // The size is checked again on each step so that a hook which shrinks the array cannot run the
    // loop past its end.
    for (int i = 0; (i < numSlots) && (i < this->entities.Size()); i++)
    {
        const Ptr<Game::Entity>& slot = this->entities[i];
        if (slot.isvalid() && (Game::Entity::LivePool == slot->GetEntityPool()))
        {
            slot->OnRenderDebug();
        }
    }
}

//------------------------------------------------------------------------------
//  Lookups
//------------------------------------------------------------------------------
Game::Entity* EntityManager::FindLiveEntity(int uniqueId) const
{
    // An empty registry returns null without a lookup.
    if (0 == this->entityRegistry.Size())
    {
        return 0;
    }
    const int index = this->entityRegistry.FindIndex(uniqueId);
    if (-1 == index)
    {
        return 0;
    }
    Game::Entity* entity = this->entityRegistry.GetElementAt(index);
    // Null is returned for entries zeroed by an in-frame removal and for sleeping entities.
    // Entities attached during the current frame are not in the registry yet.
    if ((0 == entity) || (Game::Entity::LivePool != entity->GetEntityPool()))
    {
        return 0;
    }
    return entity;
}

Ptr<Game::Entity> EntityManager::GetEntityById(int uniqueId) const
{
    // The Ptr is null whenever FindLiveEntity finds no live entity.
    return Ptr<Game::Entity>(this->FindLiveEntity(uniqueId));
}

nArray<Ptr<Game::Entity>> EntityManager::GetEntitiesByAttrs(const nArray<Db::Attribute>& attrs, bool onlyLive,
                                                            bool firstMatch, bool failOnError)
{
    nArray<Ptr<Game::Entity>> result;
    // Only the array is searched, so entities attached during the current frame, which are still
    // in newEntities, are not found.
    for (int i = 0; i < this->entities.Size(); i++)
    {
        const Ptr<Game::Entity>& slot = this->entities[i];
        if (!slot.isvalid())
        {
            continue;
        }
        if (onlyLive && (Game::Entity::LivePool != slot->GetEntityPool()))
        {
            continue;
        }
        if (MatchesAll(slot.get(), attrs))
        {
            result.Append(slot);
            if (firstMatch)
            {
                // With firstMatch, the first hit in the array returns at once and skips the
                // factory step below.
                return result;
            }
        }
    }

    if (!onlyLive)
    {
        // When sleeping entities are allowed, the factory manager is given the attributes, the
        // matches found so far and the sleeping pool. Each entity it returns is attached here and
        // added to the result.
        nArray<Ptr<Game::Entity>> loaded = FactoryManager::Instance()->CreateEntitiesByAttrs(
            attrs, result, Game::Entity::SleepingPool, failOnError);
        for (int i = 0; i < loaded.Size(); i++)
        {
            this->AttachEntity(loaded[i]);
            result.Append(loaded[i]);
        }
    }
    return result;
}

Ptr<Game::Entity> EntityManager::GetEntityByName(const nString& name, bool onlyLive)
{
    nArray<Db::Attribute> attrs;
    attrs.Append(Db::Attribute(Attr::Name, name));
    // With firstMatch, the array search yields at most one entity. More than one can come only
    // from the factory step when the array had no match.
    nArray<Ptr<Game::Entity>> found = this->GetEntitiesByAttrs(attrs, onlyLive, true, true);
    if (1 == found.Size())
    {
        return found[0];
    }
    if (found.Size() > 1)
    {
        n_log_print("EntityManager::GetEntityByName: found %i entities with the name '%s'! name must be unique!\n",
                    found.Size(), name.Get());
    }
    // The result is null both when no entity is found and when the name is not unique.
    return Ptr<Game::Entity>();
}
}

#ifndef MANAGERS_ENTITYMANAGER_H
#define MANAGERS_ENTITYMANAGER_H
//------------------------------------------------------------------------------
//  Managers::EntityManager
//
//  Owns the world's entities while they are in play: attaches (activates)
//  and removes (deactivates) them, finds them by unique id, name or
//  attribute values, and drives them every frame in four passes over a
//  plain array - begin-frame, move-before, physics step, move-after,
//  render.
//
//  The passes walk a stable set: while they run, an attached entity only
//  waits in a list of new entities and a removed one only leaves a null
//  slot (and a null registry value), kept alive in a list of removed
//  entities. The registry update at the end of the frame applies both, so
//  new entities get no call and no lookup finds them before the next frame,
//  and removed ones are skipped at once.
//
//  The registry maps unique ids to entities, sorted by id, so a lookup by
//  id halves the range at each step.
//------------------------------------------------------------------------------
#include "db/attribute.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/manager.h"
#include "kernel/nprofiler.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"
#include "util/nkeyarray.h"
#include "util/nwatched.h"

namespace Managers
{
class EntityManager : public Game::Manager
{
    VL_DECLARE_FACTORY(EntityManager)
    N_DECLARE_SINGLETON(EntityManager)
public:
    EntityManager();
    virtual ~EntityManager();

    /// the four entity passes with the physics step, then the registry update
    void OnFrame() override;
    void OnRenderDebug() override;

    /// activates the entity (and starts it when the game runs)
    void AttachEntity(Game::Entity* entity);
    /// deactivates the entity; during a frame it stays alive until the end
    void RemoveEntity(Game::Entity* entity);
    /// removes the entity and deletes its database row at once
    void DeleteEntity(Game::Entity* entity);
    /// tears the world down; not during a frame
    void RemoveAllEntities();

    /// slots, including the null slots of entities removed in this frame
    int GetNumEntities() const { return this->entities.Size(); }
    const Ptr<Game::Entity>& GetEntityAt(int index) const { return this->entities[index]; }
    const nArray<Ptr<Game::Entity>>& GetEntities() const { return this->entities; }

    /// a live entity by unique id, or null
    Ptr<Game::Entity> GetEntityById(int uniqueId) const;
    bool ExistsEntityById(int uniqueId) const { return 0 != this->FindLiveEntity(uniqueId); }
    /// entities whose attributes equal all given ones; unless onlyLive,
    /// matching instance rows of the world database are loaded and attached
    /// as sleeping entities too
    nArray<Ptr<Game::Entity>> GetEntitiesByAttrs(const nArray<Db::Attribute>& attrs, bool onlyLive,
                                                 bool firstMatch, bool failOnError);
    /// the one entity of that name, or null (also when the name is not unique)
    Ptr<Game::Entity> GetEntityByName(const nString& name, bool onlyLive);

private:
    typedef void (Game::Entity::*EntityHook)();

    Game::Entity* FindLiveEntity(int uniqueId) const;
    /// one pass over the first numSlots slots, live entities only
    void RunPass(int numSlots, EntityHook hook);
    void InsertEntity(Game::Entity* entity);
    void EraseEntity(Game::Entity* entity);
    /// applies the attachments and removals of the frame
    void UpdateRegistry();
    /// index of the entity's slot, -1 when none
    int FindEntityIndex(const Game::Entity* entity) const;


    bool isInOnFrame;
    nArray<Ptr<Game::Entity>> entities;
    nKeyArray<Game::Entity*> entityRegistry;
    nArray<Ptr<Game::Entity>> newEntities;
    nArray<Ptr<Game::Entity>> removedEntities;

    nWatched watchNumEntities;
    nWatched watchNumLiveEntities;
    nWatched watchNumSleepingEntities;

    nProfiler profBeginFrame;
    nProfiler profMoveBefore;
    nProfiler profPhysics;
    nProfiler profMoveAfter;
    nProfiler profRender;
    nProfiler profFrame;
    nProfiler profUpdateRegistry;
};
}
#endif

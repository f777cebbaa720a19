#ifndef GAME_SERVER_H
#define GAME_SERVER_H
//------------------------------------------------------------------------------
//  Game::Server
//
//  Holds the game features: the managers, whose frame functions it runs in
//  the order they were added, and whether the game world is started. It
//  hands the world's start, load, save and debug-render events to the
//  managers and to the entities of the entity manager.
//
//  The entity manager and the loader's progress display stand above the
//  game objects: the application hands their entities and the display to
//  the server when it opens the game features.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/manager.h"
#include "kernel/nprofiler.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"
#include "util/nstring.h"

#include <functional>

namespace Game
{
class Entity;

class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    virtual bool Open();
    /// starts the managers, then the entities
    virtual bool Start();
    virtual void Stop();
    /// deactivates and releases every manager
    virtual void Close();
    /// every manager's frame function, in the order added
    virtual void OnFrame();
    /// writes the running world into the open world database in one
    /// transaction; false when the disk refused it (the database is then as
    /// it was before)
    virtual bool Save();
    /// after a level's entities were loaded
    virtual void Load();
    /// activates the manager and appends it
    virtual void AddManager(Manager* manager);
    /// a manager that is not attached is ignored
    virtual void RemoveManager(Manager* manager);
    virtual bool HasManager(const Foundation::Rtti* rtti) const;
    /// the first manager whose class is the given one or derives from it
    virtual Manager* FindManager(const Foundation::Rtti* rtti) const;
    virtual void RenderDebug();

    /// the entities Start, Load and Save reach: the entity manager's, or
    /// null when it goes
    void SetEntities(const nArray<Ptr<Entity>>* entityArray) { this->entities = entityArray; }
    /// where Load reports its steps (the loader's progress display); without
    /// one, to the log
    void SetProgressHandler(const std::function<void(const nString&)>& handler) { this->progressHandler = handler; }

    bool IsOpen() const { return this->isOpen; }
    bool IsStarted() const { return this->isStarted; }
    int GetNumManagers() const { return this->managers.Size(); }
    Manager* GetManagerAt(int index) const { return this->managers[index]; }

private:
    /// a step of a load, for the loading screen and the log
    void ReportProgress(const nString& text);
    const nArray<Ptr<Entity>>& Entities() const;


    bool isOpen;
    bool isStarted;
    nArray<Ptr<Manager>> managers;
    const nArray<Ptr<Entity>>* entities;
    std::function<void(const nString&)> progressHandler;
    nProfiler profFrame;
};
}
#endif

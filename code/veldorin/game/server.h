#ifndef GAME_SERVER_H
#define GAME_SERVER_H
//------------------------------------------------------------------------------
//  Game::Server
//
//  Holds the game features: the managers, whose frame functions it runs in
//  the order they were added, and whether the game world is started. It
//  hands the world's start, load, save and debug-render events to the
//  managers and to the entities of the entity manager.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/manager.h"
#include "kernel/nprofiler.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"

namespace Game
{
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

    bool IsOpen() const { return this->isOpen; }
    bool IsStarted() const { return this->isStarted; }
    int GetNumManagers() const { return this->managers.Size(); }
    Manager* GetManagerAt(int index) const { return this->managers[index]; }

private:
    /// a step of a load, for the loading screen and the log
    void ReportProgress(const nString& text);


    bool isOpen;
    bool isStarted;
    nArray<Ptr<Manager>> managers;
    nProfiler profFrame;
};
}
#endif

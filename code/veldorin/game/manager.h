#ifndef GAME_MANAGER_H
#define GAME_MANAGER_H
//------------------------------------------------------------------------------
//  Game::Manager
//
//  One piece of world-wide behaviour, driven by the game server. While it is
//  active the manager is a registered port of the message server, so it
//  receives broadcasts; asynchronous ones wait in its queue until the base
//  frame hook works them off.
//------------------------------------------------------------------------------
#include "message/port.h"

namespace Game
{
class Manager : public Message::Port
{
    VL_DECLARE_RTTI(Manager)
public:
    Manager();
    /// concrete managers supply their own
    virtual ~Manager() = 0;

    /// registers the manager for broadcasts
    virtual void OnActivate();
    /// unregisters it
    virtual void OnDeactivate();
    /// works off the queued messages
    virtual void OnFrame();
    virtual void OnLoad();
    virtual void OnSave();
    virtual void OnStart();
    virtual void OnRenderDebug();

    bool IsActive() const { return this->isActive; }

private:
    bool isActive;
};
}
#endif

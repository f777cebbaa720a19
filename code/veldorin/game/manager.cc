//------------------------------------------------------------------------------
//  game/manager.cc
//------------------------------------------------------------------------------
#include "game/manager.h"

#include "message/server.h"

VL_IMPLEMENT_RTTI(Game::Manager, Message::Port)

namespace Game
{
// Starts inactive, so the first OnActivate passes its assertion.
Manager::Manager() :
    isActive(false)
{
}

Manager::~Manager()
{
}

void Manager::OnActivate()
{
    n_assert(!this->isActive);
    this->isActive = true;
    // Registration comes after the flag is set; OnDeactivate undoes the two steps in reverse
    // order.
    Message::Server::Instance()->RegisterPort(this);
}

void Manager::OnDeactivate()
{
    n_assert(this->isActive);
    Message::Server::Instance()->UnregisterPort(this);
    this->isActive = false;
}

void Manager::OnFrame()
{
    // Queued asynchronous broadcasts are handled only here, once per frame, so an override of
    // OnFrame has to call this base version or the queue is never worked off.
    this->HandlePendingMessages();
}

void Manager::OnLoad()
{
}

void Manager::OnSave()
{
}

void Manager::OnStart()
{
}

void Manager::OnRenderDebug()
{
}
}

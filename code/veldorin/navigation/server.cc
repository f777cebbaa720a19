//------------------------------------------------------------------------------
//  navigation/server.cc
//------------------------------------------------------------------------------
#include "navigation/server.h"

VL_IMPLEMENT_FACTORY(Navigation::Server, Foundation::RefCounted)

namespace Navigation
{
VL_IMPLEMENT_SINGLETON(Navigation::Server)

Server::Server() :
    isOpen(false)
{
    N_SINGLETON_CONSTRUCT(Navigation::Server);
}

Server::~Server()
{
    n_assert(!this->isOpen);
    N_SINGLETON_DESTRUCT(Navigation::Server);
}

void Server::Open()
{
    n_assert(!IsOpen());
    this->isOpen = true;
}

void Server::Close()
{
    n_assert(IsOpen());
    this->map = 0;
    this->isOpen = false;
}

void Server::SetMap(Map* newMap)
{
    this->map = newMap;
}

void Server::BeginFrame()
{
}

void Server::RenderDebug()
{
}
}

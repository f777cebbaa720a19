//------------------------------------------------------------------------------
//  navigation/server.cc
//------------------------------------------------------------------------------
#include "navigation/server.h"
#include "util/ncalllog.h"

VL_IMPLEMENT_FACTORY(Navigation::Server, Foundation::RefCounted)

namespace Navigation
{
Server* Server::Singleton = 0;

Server::Server() :
    isOpen(false)
{
    n_assert(Singleton == 0);
    Singleton = this;
}

Server::~Server()
{
    n_assert(!this->isOpen);
    n_assert(Singleton != 0);
    Singleton = 0;
}

Server* Server::Instance()
{
    n_assert(0 != Singleton);
    return Singleton;
}

void Server::Open()
{
    n_assert(!IsOpen());
    nCallLog::Record("Navigation::Server::Open");
    this->isOpen = true;
}

void Server::Close()
{
    n_assert(IsOpen());
    nCallLog::Record("Navigation::Server::Close");
    this->map = 0;
    this->isOpen = false;
}

void Server::SetMap(Map* newMap)
{
    this->map = newMap;
}

void Server::BeginFrame()
{
    nCallLog::Record("Navigation::Server::BeginFrame");
}

void Server::RenderDebug()
{
    nCallLog::Record("Navigation::Server::RenderDebug");
}
}

//------------------------------------------------------------------------------
//  vfx/server.cc
//------------------------------------------------------------------------------
#include "vfx/server.h"
#include "util/ncalllog.h"

VL_IMPLEMENT_FACTORY(VFX::Server, Foundation::RefCounted)

namespace VFX
{
Server* Server::Singleton = 0;

Server::Server() :
    isOpen(false),
    time(0.0)
{
    n_assert(0 == Singleton);
    Singleton = this;
}

Server::~Server()
{
    n_assert(!this->isOpen);
    n_assert(Singleton);
    Singleton = 0;
}

Server* Server::Instance()
{
    n_assert(0 != Singleton);
    return Singleton;
}

bool Server::Open()
{
    n_assert(!this->isOpen);
    nCallLog::Record("VFX::Server::Open");
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    nCallLog::Record("VFX::Server::Close");
    this->effectBankFileName.Clear();
    this->isOpen = false;
}

bool Server::OpenEffectBank(const nString& fileName)
{
    n_assert(fileName.IsValid());
    nCallLog::Record("VFX::Server::OpenEffectBank");
    this->effectBankFileName = fileName;
    return true;
}

void Server::HandlePendingMessages()
{
    nCallLog::Record("VFX::Server::HandlePendingMessages");
}

void Server::OnFrame()
{
    nCallLog::Record("VFX::Server::OnFrame");
}
}

//------------------------------------------------------------------------------
//  vfx/server.cc
//------------------------------------------------------------------------------
#include "vfx/server.h"

VL_IMPLEMENT_FACTORY(VFX::Server, Foundation::RefCounted)

namespace VFX
{
VL_IMPLEMENT_SINGLETON(VFX::Server)

Server::Server() :
    isOpen(false),
    time(0.0)
{
    N_SINGLETON_CONSTRUCT(VFX::Server);
}

Server::~Server()
{
    n_assert(!this->isOpen);
    N_SINGLETON_DESTRUCT(VFX::Server);
}


bool Server::Open()
{
    n_assert(!this->isOpen);
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    this->effectBankFileName.Clear();
    this->isOpen = false;
}

bool Server::OpenEffectBank(const nString& fileName)
{
    n_assert(fileName.IsValid());
    this->effectBankFileName = fileName;
    return true;
}

void Server::HandlePendingMessages()
{
}

void Server::OnFrame()
{
}
}

//------------------------------------------------------------------------------
//  audio/server.cc
//------------------------------------------------------------------------------
#include "audio/server.h"
#include "file/nfileserver2.h"

VL_IMPLEMENT_FACTORY(Audio::Server, Foundation::RefCounted)

namespace Audio
{
VL_IMPLEMENT_SINGLETON(Audio::Server)

Server::Server() :
    isOpen(false),
    time(0.0)
{
    N_SINGLETON_CONSTRUCT(Audio::Server);
}

Server::~Server()
{
    n_assert(!this->isOpen);
    N_SINGLETON_DESTRUCT(Audio::Server);
}


bool Server::Open()
{
    n_assert(!this->isOpen);
    nFileServer2::Instance()->SetAssign("audio", "proj:export/audio");
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    if (this->waveBankFileName.IsValid())
    {
        this->CloseWaveBank();
    }
    this->isOpen = false;
}

bool Server::OpenWaveBank(const nString& fileName)
{
    n_assert(this->waveBankFileName.IsEmpty());
    n_assert(fileName.IsValid());
    this->waveBankFileName = fileName;
    return true;
}

void Server::CloseWaveBank()
{
    n_assert(this->waveBankFileName.IsValid());
    this->waveBankFileName.Clear();
}

void Server::BeginScene()
{
}

void Server::OnFrame()
{
}
}

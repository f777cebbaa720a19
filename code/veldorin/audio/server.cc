//------------------------------------------------------------------------------
//  audio/server.cc
//------------------------------------------------------------------------------
#include "audio/server.h"
#include "file/nfileserver2.h"
#include "util/ncalllog.h"

VL_IMPLEMENT_FACTORY(Audio::Server, Foundation::RefCounted)

namespace Audio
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
    n_assert(0 != Singleton);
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
    nCallLog::Record("Audio::Server::Open");
    nFileServer2::Instance()->SetAssign("audio", "proj:export/audio");
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    nCallLog::Record("Audio::Server::Close");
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
    nCallLog::Record("Audio::Server::OpenWaveBank");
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
    nCallLog::Record("Audio::Server::BeginScene");
}

void Server::OnFrame()
{
    nCallLog::Record("Audio::Server::OnFrame");
}
}

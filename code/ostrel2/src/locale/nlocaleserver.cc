//------------------------------------------------------------------------------
//  nLocaleServer
//------------------------------------------------------------------------------
#include "locale/nlocaleserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nLocaleServer, "nroot")

nLocaleServer* nLocaleServer::Singleton = nullptr;

nLocaleServer::nLocaleServer() :
    isOpen(false),
    localeTexts(128, 8)
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nLocaleServer::~nLocaleServer()
{
    this->isOpen = false;
    n_assert(this == Singleton);
    Singleton = nullptr;
}

nLocaleServer* nLocaleServer::Instance()
{
    n_assert(Singleton);
    return Singleton;
}

void nLocaleServer::Open()
{
    n_assert(!this->IsOpen());
    this->isOpen = true;
}

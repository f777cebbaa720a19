//------------------------------------------------------------------------------
//  nGuiServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nGuiServer, "nroot")

nGuiServer* nGuiServer::Singleton = nullptr;

nGuiServer::nGuiServer()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nGuiServer::~nGuiServer()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nGuiServer* nGuiServer::Instance()
{
    n_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
//  nGuiServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "script/nscriptserver.h"
#include "util/ncalllog.h"

N_IMPLEMENT_CLASS(nGuiServer, "nroot")

nGuiServer* nGuiServer::Singleton = nullptr;

nGuiServer::nGuiServer() :
    isOpen(false),
    time(0.0)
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

void nGuiServer::RunScriptHook(const char* procName)
{
    nScriptServer* scriptServer = static_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script"));
    if (scriptServer)
    {
        nString result;
        scriptServer->Run(procName, result);
    }
}

bool nGuiServer::Open()
{
    n_assert(!this->isOpen);
    nCallLog::Record("nGuiServer::Open");
    this->isOpen = true;
    this->RunScriptHook("OnGuiServerOpen");
    return true;
}

void nGuiServer::Close()
{
    n_assert(this->isOpen);
    nCallLog::Record("nGuiServer::Close");
    this->RunScriptHook("OnGuiServerClose");
    this->isOpen = false;
}

void nGuiServer::Trigger()
{
    nCallLog::Record("nGuiServer::Trigger");
}

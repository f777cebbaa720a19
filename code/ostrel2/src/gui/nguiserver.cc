//------------------------------------------------------------------------------
//  nGuiServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "script/nscriptserver.h"

N_IMPLEMENT_CLASS(nGuiServer, "nroot")

N_IMPLEMENT_SINGLETON(nGuiServer)

nGuiServer::nGuiServer() :
    isOpen(false),
    time(0.0)
{
    N_SINGLETON_CONSTRUCT(nGuiServer);
}

nGuiServer::~nGuiServer()
{
    N_SINGLETON_DESTRUCT(nGuiServer);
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
    this->isOpen = true;
    this->RunScriptHook("OnGuiServerOpen");
    return true;
}

void nGuiServer::Close()
{
    n_assert(this->isOpen);
    this->RunScriptHook("OnGuiServerClose");
    this->isOpen = false;
}

void nGuiServer::Trigger()
{
}

void nGuiServer::Render()
{
}

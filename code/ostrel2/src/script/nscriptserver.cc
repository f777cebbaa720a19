//------------------------------------------------------------------------------
//  nScriptServer
//------------------------------------------------------------------------------
#include "script/nscriptserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nScriptServer, "nroot")

nObject* nScriptServer::CurrentLoadObject = nullptr;

nScriptServer::nScriptServer() : quitRequested(false), failOnError(true)
{
}

nScriptServer::~nScriptServer()
{
}

bool nScriptServer::Run(const char*, nString&)
{
    return false;
}

bool nScriptServer::RunFunction(const char*, nString&)
{
    return false;
}

bool nScriptServer::RunScript(const char*, nString&)
{
    return false;
}

nFile* nScriptServer::WriteBegin(const char*, nObject*)
{
    return nullptr;
}

bool nScriptServer::WriteBeginNewObject(nFile*, nRoot*, nRoot*)
{
    return false;
}

bool nScriptServer::WriteBeginNewObjectCmd(nFile*, nRoot*, nRoot*, nCmd*)
{
    return false;
}

bool nScriptServer::WriteBeginSelObject(nFile*, nRoot*, nRoot*)
{
    return false;
}

bool nScriptServer::WriteCmd(nFile*, nCmd*)
{
    return false;
}

bool nScriptServer::WriteEndObject(nFile*, nRoot*, nRoot*)
{
    return false;
}

bool nScriptServer::WriteEnd(nFile*)
{
    return false;
}

bool nScriptServer::Trigger()
{
    if (this->quitRequested)
    {
        this->quitRequested = false;
        return false;
    }
    return true;
}

nString nScriptServer::Prompt()
{
    return nString();
}

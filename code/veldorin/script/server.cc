//------------------------------------------------------------------------------
//  script/server.cc
//------------------------------------------------------------------------------
#include "script/server.h"
#include "foundation/server.h"
#include "script/ntclserver.h"

#include <tcl.h>

VL_IMPLEMENT_FACTORY(Script::Server, Foundation::RefCounted)

namespace
{
// Tcl calls this procedure for every registered command. The client data is the Command given in
// RegisterCommand. The script's arguments are ignored, and Execute's result becomes the Tcl
// completion code.
int CommandProc(ClientData clientData, Tcl_Interp* /*interp*/, int /*objc*/, Tcl_Obj* const* /*objv*/)
{
    return static_cast<Script::Command*>(clientData)->Execute();
}
}

namespace Script
{
VL_IMPLEMENT_SINGLETON(Script::Server)

Server::Server() :
    isOpen(false),
    interp(0),
    commandArray(128, 128)
{
    N_SINGLETON_CONSTRUCT(Script::Server);
}

Server::~Server()
{
    // The server may only be destroyed after Close, which empties the command array.
    n_assert(!this->IsOpen());
    n_assert(this->commandArray.Empty());
    N_SINGLETON_DESTRUCT(Script::Server);
}


void Server::Open()
{
    n_assert(!this->IsOpen());
    // the foundation server creates the engine script server as a Tcl server
    nScriptServer* scriptServer = Foundation::Server::Instance()->GetScriptServer();
    // The type check makes the static cast to nTclServer below valid.
    n_assert(scriptServer->IsA("ntclserver"));
    this->interp = static_cast<nTclServer*>(scriptServer)->GetInterp();
    n_assert(0 != this->interp);
    this->isOpen = true;
}

void Server::Close()
{
    n_assert(this->IsOpen());
    // Each UnregisterCommand call removes the command from Tcl and erases entry 0, so the loop
    // ends once the array is empty.
    while (!this->commandArray.Empty())
    {
        this->UnregisterCommand(this->commandArray[0]->GetName());
    }
    // The interpreter belongs to the engine script server and is only forgotten here, not deleted.
    this->interp = 0;
    this->isOpen = false;
}

int Server::FindCommandIndex(const nString& name) const
{
    // The search is linear over the registered commands and returns -1 when no name matches.
    for (int i = 0; i < this->commandArray.Size(); i++)
    {
        if (this->commandArray[i]->GetName() == name)
        {
            return i;
        }
    }
    return -1;
}

bool Server::CommandExists(const nString& name) const
{
    return -1 != this->FindCommandIndex(name);
}

void Server::RegisterCommand(Command* cmd)
{
    n_assert(this->IsOpen());
    n_assert(cmd);
    // The duplicate check matters because Tcl_CreateObjCommand silently replaces an existing
    // command of the same name.
    n_assert(!this->CommandExists(cmd->GetName()));
    // the array keeps the command alive while the interpreter may call it
    this->commandArray.Append(cmd);
    // No delete procedure is passed, so Tcl frees nothing. The Ptr held in commandArray alone
    // keeps the command alive.
    Tcl_CreateObjCommand(this->interp, cmd->GetName().Get(), CommandProc, cmd, 0);
}

void Server::UnregisterCommand(const nString& name)
{
    n_assert(this->IsOpen());
    n_assert(this->CommandExists(name));
    // The command leaves Tcl before its Ptr is erased, so the interpreter can never call a
    // released command.
    Tcl_DeleteCommand(this->interp, name.Get());
    this->commandArray.Erase(this->FindCommandIndex(name));
}
}

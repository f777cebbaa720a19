#ifndef SCRIPT_SERVER_H
#define SCRIPT_SERVER_H
//------------------------------------------------------------------------------
//  Script::Server
//
//  The framework's hold on the engine's Tcl interpreter: opening takes the
//  interpreter of the script server that the foundation server created, and
//  the framework's own script commands are registered with it here, each
//  under its class name. Closing takes every such command out of the
//  interpreter again. Scripts themselves run through the engine script
//  server.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"
#include "script/command.h"
#include "util/narray.h"

struct Tcl_Interp;

namespace Script
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    /// needs an open foundation server
    void Open();
    /// unregisters every command; the interpreter stays with the engine
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// null while closed
    Tcl_Interp* GetInterp() const { return this->interp; }

    /// makes the command callable under its class name
    void RegisterCommand(Command* cmd);
    /// takes the command of that class name out of the interpreter
    void UnregisterCommand(const nString& name);
    /// exact name compare
    bool CommandExists(const nString& name) const;
    int GetNumCommands() const { return this->commandArray.Size(); }

private:
    int FindCommandIndex(const nString& name) const;


    bool isOpen;
    Tcl_Interp* interp;
    nArray<Ptr<Command>> commandArray;
};
}
#endif

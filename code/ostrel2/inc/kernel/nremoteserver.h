#ifndef N_REMOTESERVER_H
#define N_REMOTESERVER_H
//------------------------------------------------------------------------------
//  nRemoteServer: the object at "/sys/servers/remote" through which remote
//  clients would send script commands to the script server. No listening
//  socket is ever opened in this program, so no client connects and the
//  server stays an idle named object: what exists of it is its link to the
//  script server, its per-client state and its shut-down.
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/nlist.h"

class nScriptServer;

class nRemoteServer : public nRoot
{
    N_DECLARE_SINGLETON(nRemoteServer)
public:
    nRemoteServer();

    /// drops every client's state; nothing when not open
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the script server that would run received commands, or null
    nScriptServer* GetScriptServer();
    /// the number of clients with state
    int GetNumClients() const;

protected:
    ~nRemoteServer() override;

private:
    nAutoRef<nScriptServer> refScriptServer;
    bool isOpen;
    /// one node per connected client
    nList clientContexts;

};

#endif

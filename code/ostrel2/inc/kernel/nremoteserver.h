#ifndef N_REMOTESERVER_H
#define N_REMOTESERVER_H
//------------------------------------------------------------------------------
//  nRemoteServer: would let remote clients send script commands; nothing
//  opens it, so it stays an idle named object.
//  Placeholder until the remote server is built.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nRemoteServer : public nRoot
{
public:
    nRemoteServer();

protected:
    ~nRemoteServer() override;

private:
    static nRemoteServer* Singleton;
};

#endif

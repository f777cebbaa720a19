#ifndef N_CONSERVER_H
#define N_CONSERVER_H
//------------------------------------------------------------------------------
//  nConServer: the text console and variable watcher at /sys/servers/console.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

class nConServer : public nRoot
{
    N_DECLARE_SINGLETON(nConServer)
public:
    nConServer();

protected:
    ~nConServer() override;

private:
};

#endif

#ifndef N_CONSERVER_H
#define N_CONSERVER_H
//------------------------------------------------------------------------------
//  nConServer: the text console and variable watcher at /sys/servers/console.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nConServer : public nRoot
{
public:
    nConServer();
    static nConServer* Instance();

protected:
    ~nConServer() override;

private:
    static nConServer* Singleton;
};

#endif

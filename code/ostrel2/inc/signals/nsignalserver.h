#ifndef N_SIGNALSERVER_H
#define N_SIGNALSERVER_H
//------------------------------------------------------------------------------
//  nSignalServer: keeps commands posted to run after a delay.
//  Placeholder until the signal system is built.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nSignalServer : public nRoot
{
public:
    nSignalServer();
    static nSignalServer* Instance();

protected:
    ~nSignalServer() override;

private:
    static nSignalServer* Singleton;
};

#endif

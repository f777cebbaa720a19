#ifndef N_DI8SERVER_H
#define N_DI8SERVER_H
//------------------------------------------------------------------------------
//  nDI8Server: the input server over the system's input devices at /sys/servers/input.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nDI8Server : public nRoot
{
public:
    nDI8Server();
    static nDI8Server* Instance();

protected:
    ~nDI8Server() override;

private:
    static nDI8Server* Singleton;
};

#endif

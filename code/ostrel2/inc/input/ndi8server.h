#ifndef N_DI8SERVER_H
#define N_DI8SERVER_H
//------------------------------------------------------------------------------
//  nDI8Server: the input server over the system's input devices at
//  /sys/servers/input.
//  Placeholder until its subsystem is built: the input server without
//  devices of its own; the window's keyboard and mouse still deliver.
//------------------------------------------------------------------------------
#include "input/ninputserver.h"

class nDI8Server : public nInputServer
{
public:
    nDI8Server();

protected:
    ~nDI8Server() override;
};

#endif

#ifndef N_DI8SERVER_H
#define N_DI8SERVER_H
//------------------------------------------------------------------------------
//  nDI8Server: the input server over the system's input devices at /sys/servers/input.
//  Placeholder until its subsystem is built: a named singleton without
//  devices or input states.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

class nDI8Server : public nRoot
{
    N_DECLARE_SINGLETON(nDI8Server)
public:
    nDI8Server();
    /// the button flag of a named input state; false for a state that does
    /// not exist, which is every state until input is built
    bool GetButton(const char* stateName) const;

protected:
    ~nDI8Server() override;

private:
};

#endif

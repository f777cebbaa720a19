#ifndef N_DI8SERVER_H
#define N_DI8SERVER_H
//------------------------------------------------------------------------------
//  nDI8Server: the input server over the system's input devices at /sys/servers/input.
//  Placeholder until its subsystem is built: a named singleton without
//  devices or input states.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nDI8Server : public nRoot
{
public:
    nDI8Server();
    static nDI8Server* Instance();
    /// the button flag of a named input state; false for a state that does
    /// not exist, which is every state until input is built
    bool GetButton(const char* stateName) const;

protected:
    ~nDI8Server() override;

private:
    static nDI8Server* Singleton;
};

#endif

#ifndef N_D3D9SERVER_H
#define N_D3D9SERVER_H
//------------------------------------------------------------------------------
//  nD3D9Server: the rendering device server at /sys/servers/gfx.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "kernel/nsingleton.h"

class nD3D9Server : public nGfxServer2
{
    N_DECLARE_SINGLETON(nD3D9Server)
public:
    nD3D9Server();

protected:
    ~nD3D9Server() override;

private:
};

#endif

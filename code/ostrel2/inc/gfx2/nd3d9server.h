#ifndef N_D3D9SERVER_H
#define N_D3D9SERVER_H
//------------------------------------------------------------------------------
//  nD3D9Server: the rendering device server at /sys/servers/gfx.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"

class nD3D9Server : public nGfxServer2
{
public:
    nD3D9Server();
    static nD3D9Server* Instance();

protected:
    ~nD3D9Server() override;

private:
    static nD3D9Server* Singleton;
};

#endif
